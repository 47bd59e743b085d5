// Composite formats: field forms, escapes, alignment and specs, and the refusals that keep the
// text up to the bad field and log one error instead of throwing.
#include "engine/core/CompositeFormat.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::FormatArg;
using engine::FormatComposite;

namespace {

// One format with its arguments and the full text it must give. For a refused format that is the
// text built before the bad field.
struct Case {
  const char* format;
  std::vector<FormatArg> args;
  const char* expected;
  const char* error;  // a fragment of the logged error; nullptr when none is expected
};

}  // namespace

TEST(CompositeFormatTest, FormatsFieldsAndRefusesBadOnesKeepingTheTextBeforeThem) {
  // In "[{0,4}|{0,-4}]" a positive width pads 7 on the left and a negative one on the right, with
  // three spaces each. The Thai text is two characters in six bytes, so a width of 3 adds one
  // space; counting bytes would add none. Indexes start at 0, so "names argument 1 of 1" means a
  // second argument was asked for and one was given.
  const std::vector<Case> cases = {
      {"Day {0}", {7}, "Day 7", nullptr},
      {"{0}/{1}", {3, 5}, "3/5", nullptr},
      {"{1} before {0}", {"a", "b"}, "b before a", nullptr},
      {"{0}{0}", {4}, "44", nullptr},
      {"no fields", {}, "no fields", nullptr},
      {"{{0}} is {0}", {9}, "{0} is 9", nullptr},
      {"[{0,4}|{0,-4}]", {7}, "[   7|7   ]", nullptr},
      {"[{0,3}]", {"วิ"}, "[ วิ]", nullptr},  // padding counts characters, not bytes
      {"{0:.2f}", {2.5}, "2.50", nullptr},
      {"{0:>5}", {"ab"}, "   ab", nullptr},
      {"{0}", {0.1f}, "0.1", nullptr},
      {"{0} {1} {2}", {true, -3, 18446744073709551615ull}, "True -3 18446744073709551615", nullptr},
      {"{0} of {1}", {3}, "3 of ", "names argument 1 of 1"},
      {"Day {0}", {}, "Day ", "names argument 0 of 0"},
      {"a {x} b", {1}, "a ", "is not of the form"},
      {"a {} b", {1}, "a ", "is not of the form"},
      {"a {-1} b", {1}, "a ", "is not of the form"},
      {"a {0", {1}, "a ", "is not closed"},
      {"a {0{1}}", {1, 2}, "a ", "is not closed"},
      {"a } b", {}, "a ", "closes no field"},
      {"x{0:.2f}", {"text"}, "x", "does not fit the argument"},
      {"x{0,99999999}", {1}, "x", "is not of the form"},
      {"x{0,-99999999}", {1}, "x", "is not of the form"},
      {"x{0,--2000000000}", {1}, "x", "is not of the form"},
      {"x{0,-+5}", {1}, "x", "is not of the form"},
      {"x{0,+5}", {1}, "x", "is not of the form"},
      {"x{0:99999}", {1}, "x", "more than 1000 characters"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    // A fresh capture for each case, so the record counts below belong to that format alone.
    engine::LogCapture log;
    std::string out;
    EXPECT_NO_THROW(out = FormatComposite(c.format, c.args));
    EXPECT_EQ(out, c.expected);
    if (c.error) {
      EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.error));
      // One record and no more: formatting stops at the first bad field and doesn't go on to
      // report others.
      EXPECT_EQ(log.Records().size(), 1u);
    } else {
      EXPECT_TRUE(log.Records().empty());
    }
  }
}

TEST(CompositeFormatTest, TheWidestAlignmentPadsEitherWay) {
  engine::LogCapture log;
  // 1000 is the largest width tested as accepted, in both directions. The empty text takes 1000
  // spaces and "a" takes 999, as the width includes the text itself; the table above has 99999999
  // refused.
  EXPECT_EQ(FormatComposite("[{0,1000}]", {""}), "[" + std::string(1000, ' ') + "]");
  EXPECT_EQ(FormatComposite("[{0,-1000}]", {"a"}), "[a" + std::string(999, ' ') + "]");
  EXPECT_TRUE(log.Records().empty());
}

TEST(CompositeFormatTest, TryGivesTheReasonWithoutLogging) {
  engine::LogCapture log;
  const engine::FormatArg args[] = {FormatArg(5)};
  // The caller gets the text and the reason in one result and decides what to report, where
  // FormatComposite logs the error itself.
  const engine::CompositeResult good = engine::TryFormatComposite("+{0}", args);
  EXPECT_TRUE(good.ok());
  EXPECT_EQ(good.text, "+5");
  const engine::CompositeResult bad = engine::TryFormatComposite("+{0} {1}", args);
  EXPECT_FALSE(bad.ok());
  // The first field and the space after it are kept, and the text ends where {1} would have begun.
  EXPECT_EQ(bad.text, "+5 ");
  EXPECT_NE(bad.error.find("names argument 1 of 1"), std::string::npos) << bad.error;
  EXPECT_TRUE(log.Records().empty());
}
