// The float stand-ins of engine/core/CharConv.h (what the browser build's older standard
// library uses) against the standard conversions of the desktop's library: the same value,
// the same stopping point and the same error for each text, and the same scientific digits.
#include "engine/core/CharConv.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace {

using engine::charconv_detail::FromCharsFloat;
using engine::charconv_detail::ToCharsFloat;

// The standard function supplies every expected result, so a new text needs no hand-written
// answer. The table mixes plain numbers with cut-off exponents, prefixes, signs, empty text and
// values outside the range of a double.
TEST(CharConvStandIns, ReadFloatsLikeFromChars) {
  const char* texts[] = {"0",
                         "1.5",
                         "-2.25e3",
                         "12abc",
                         ".5",
                         "5.",
                         "1e",
                         "1e+",
                         "0x1p3",
                         "-0x10",
                         " 1",
                         "+1",
                         "",
                         "-",
                         "abc",
                         "1e400",
                         "-1e400",
                         "inf",
                         "-Infinity",
                         "10.24",
                         "0.1",
                         "123456789012345678901234567890",
                         "4.9406564584124654e-324",
                         "1e-400",
                         "2.2250738585072011e-308"};
  for (const char* text : texts) {
    SCOPED_TRACE(std::string("text '") + text + "'");
    const char* last = text + std::strlen(text);
    // Both start at 7, a value none of the texts reads as, so a failed read that writes something
    // shows up.
    double want = 7, got = 7;
    const auto expected = std::from_chars(text, last, want);
    const auto actual = FromCharsFloat(text, last, got);
    EXPECT_EQ(actual.ec, expected.ec);
    // Compared as offsets from the start: "12abc" stops at 2, and "1e" at 1, because an exponent
    // without digits isn't part of the number.
    EXPECT_EQ(actual.ptr - text, expected.ptr - text);
    if (expected.ec == std::errc()) {
      // Needed beside the comparison below, since -0.0 == 0.0: "-0x10" reads as minus zero and
      // stops at the x.
      EXPECT_EQ(std::signbit(got), std::signbit(want));
      EXPECT_EQ(got, want);
    } else {
      EXPECT_EQ(got, 7) << "a failed read leaves the value as it was";
    }
  }
  float f = 0;
  const char* tenth = "0.1";
  // The float overload, with the end given as one past the last of three characters. The result
  // must be the nearest float exactly, with no tolerance.
  EXPECT_EQ(FromCharsFloat(tenth, tenth + 3, f).ec, std::errc());
  EXPECT_EQ(f, 0.1f);
}

// Covers zero, a negative, the smallest and largest doubles, and values such as
// 0.30000000000000004 that need all 17 digits to read back unchanged.
TEST(CharConvStandIns, WriteTheSameShortestDigits) {
  const double values[] = {0.0,
                           1.0,
                           -2.5,
                           10.24,
                           0.1,
                           100.0,
                           123.456,
                           1e-7,
                           1e21,
                           1234567890123456789.0,
                           5e-324,
                           std::numeric_limits<double>::max(),
                           0.30000000000000004,
                           7.0e22,
                           99.99};
  for (const double v : values) {
    SCOPED_TRACE(v);
    char want[64], got[64];
    const auto e = std::to_chars(want, want + sizeof want, v, std::chars_format::scientific);
    const auto a = ToCharsFloat(got, got + sizeof got, v, /*scientific=*/true);
    ASSERT_EQ(a.ec, std::errc());
    // Neither function writes a terminating zero, so the strings end at the returned pointers. The
    // match is character by character: 10.24 must give 1.024e+01, with the sign and two digits in
    // the exponent.
    EXPECT_EQ(std::string(got, a.ptr), std::string(want, e.ptr));
    // The plain form may choose another notation, but reads back as the same value.
    const auto shortest = ToCharsFloat(got, got + sizeof got, v, /*scientific=*/false);
    // No value in the table is -1, so a read that stores nothing can't pass.
    double back = -1;
    ASSERT_EQ(std::from_chars(got, shortest.ptr, back).ec, std::errc());
    EXPECT_EQ(back, v);
  }
  char tiny[3];
  // 123.25 needs six characters and the buffer holds three, so the call must report the lack of
  // room.
  EXPECT_EQ(ToCharsFloat(tiny, tiny + sizeof tiny, 123.25, false).ec, std::errc::value_too_large);
}

}  // namespace
