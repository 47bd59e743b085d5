// UTF-8: valid sequences of every length, the malformed forms (each byte on its own), and
// encoding back.
#include "engine/core/Utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Utf8, DecodesEachLengthAndRefusesMalformedSequences) {
  struct Case {
    const char* bytes;
    char32_t codePoint;
    size_t length;  // 0: malformed
  };
  const Case cases[] = {
      {"A", U'A', 1},
      {"\xC3\xA9", 0xE9, 2},
      {"\xE0\xB8\xAA", 0x0E2A, 3},
      {"\xF0\x9F\x98\x80", 0x1F600, 4},
      {"\x80", 0, 0},              // a continuation byte alone
      {"\xC3", 0, 0},              // cut short
      {"\xC3\x41", 0, 0},          // not followed by a continuation
      {"\xC0\xAF", 0, 0},          // overlong
      {"\xED\xA0\x80", 0, 0},      // surrogate
      {"\xF4\x90\x80\x80", 0, 0},  // past U+10FFFF
      {"\xFF", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.bytes)));
    const engine::Utf8Char ch = engine::DecodeUtf8At(c.bytes, 0);
    EXPECT_EQ(ch.length, c.length);
    if (c.length) {
      EXPECT_EQ(ch.codePoint, c.codePoint);
    }
  }
}

TEST(Utf8, MalformedBytesCountAndShowOneByOne) {
  const std::string text = "a\xE0\xB8\xAA\xE2\x82z";  // a, Thai letter, a cut sequence, z
  EXPECT_EQ(engine::DecodeUtf8(text), (std::u32string{U'a', 0x0E2A, 0xFFFD, 0xFFFD, U'z'}));
  EXPECT_EQ(engine::Utf8Length(text), 5u);
  EXPECT_EQ(engine::Utf8Length(""), 0u);
}

TEST(Utf8, EncodingRoundTrips) {
  std::string out;
  for (char32_t c : {char32_t{0x41}, char32_t{0xE9}, char32_t{0x0E2A}, char32_t{0x1F600}}) engine::AppendUtf8(out, c);
  EXPECT_EQ(out, "A\xC3\xA9\xE0\xB8\xAA\xF0\x9F\x98\x80");
  EXPECT_EQ(engine::DecodeUtf8(out), (std::u32string{0x41, 0xE9, 0x0E2A, 0x1F600}));
}

}  // namespace
