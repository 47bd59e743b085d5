// Records to JSON and back: member names and order, skipped and missing members, and members
// of the wrong type, which count as missing.
#include "engine/core/JsonRecord.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// Takes a sample record through ToJson, DumpJson, ParseJson and FromJson and checks the text, the
// values and the reported issues. Each record lists its members once, in Fields, and that list
// serves both writing and reading. FromJson fills a record that already holds its defaults, so a
// member it doesn't read keeps the value it had. Its result tells only whether the value was an
// object; single bad members go into the issues.
enum class Kind { A = 0, B = 1, C = 2 };

// Item is nested in Sample alone and in a list. The braces used below, such as {9, "nine"}, rely
// on count being declared before name.
struct Item {
  int count = 1;
  std::string name = "item";
  template <class R, class V>
  static void Fields(R& r, V& v) {
    v("count", r.count);
    v("name", r.name);
  }
};

// Many defaults differ from zero or empty (level 3, days {1, 2}), so a kept default can be told
// from a field that was cleared.
struct Sample {
  int level = 3;
  // Too large for 32 bits, so a narrowing on the way to JSON or back would change it.
  int64_t stamp = 1700000000123;
  double cash = 0.5;
  // Like 0.5 above, 0.25 is exact in binary, so its text is short and can be compared literally.
  float ratio = 0.25f;
  bool flag = true;
  std::string title = "hello";
  Kind kind = Kind::B;
  std::vector<int> days{1, 2};
  std::map<std::string, int> counts{{"7", 1}};
  Item item;
  std::vector<Item> items;
  engine::Vec2 size{1280, 720};
  engine::Color color{0, 0, 0, 0.5f};
  template <class R, class V>
  static void Fields(R& r, V& v) {
    // The order of these calls is the order of the members in the text, which the first test
    // compares character by character.
    v("level", r.level);
    v("stamp", r.stamp);
    v("cash", r.cash);
    v("ratio", r.ratio);
    v("flag", r.flag);
    v("title", r.title);
    v("kind", r.kind);
    v("days", r.days);
    v("counts", r.counts);
    v("item", r.item);
    v("items", r.items);
    v("size", r.size);
    v("color", r.color);
  }
};

engine::Json Parse(const char* text) { return engine::ParseJson(text); }

}  // namespace

TEST(JsonRecordTest, WritesOneMemberPerFieldInFieldOrder) {
  Sample s;
  // With one element the text shows how a list of records is written, not just "[]".
  s.items.push_back({});
  const std::string text = engine::DumpJson(engine::ToJson(s));
  EXPECT_EQ(text,
            R"({"level":3,"stamp":1700000000123,"cash":0.5,"ratio":0.25,"flag":true,"title":"hello","kind":1,)"
            R"("days":[1,2],"counts":{"7":1},"item":{"count":1,"name":"item"},"items":[{"count":1,"name":"item"}],)"
            R"("size":[1280.0,720.0],"color":[0.0,0.0,0.0,0.5]})");
}

TEST(JsonRecordTest, WhatWasWrittenReadsBackEqual) {
  Sample s;
  s.level = -4;
  s.stamp = -1;
  s.cash = 12345.678;
  s.flag = false;
  s.title = "金币 ✓";
  s.kind = Kind::C;
  // An empty list has to replace the default {1, 2}; if it were taken for a missing member, the
  // comparison at the end would fail.
  s.days = {};
  s.counts = {{"1", 0}, {"22", 5}};
  s.item = {9, "nine"};
  s.items = {{2, "x"}, {3, "y"}};
  Sample back;
  engine::JsonReadIssues issues;
  ASSERT_TRUE(engine::FromJson(engine::ParseJson(engine::DumpJson(engine::ToJson(s))), back, issues));
  EXPECT_TRUE(issues.empty());
  // Sample has no comparison of its own, so both records are compared as JSON.
  EXPECT_EQ(engine::ToJson(back), engine::ToJson(s));
}

TEST(JsonRecordTest, MissingMembersKeepDefaultsAndUnknownOnesAreSkipped) {
  Sample s;
  engine::JsonReadIssues issues;
  // "retired" and "old" match no field, one at each level. The nested item has no count and keeps
  // its default for that member alone, so it is read into the existing Item and not replaced by a
  // new one.
  ASSERT_TRUE(engine::FromJson(Parse(R"({"level":8,"retired":true,"item":{"name":"n","old":1}})"), s, issues));
  EXPECT_TRUE(issues.empty());
  EXPECT_EQ(s.level, 8);
  EXPECT_EQ(s.title, "hello");
  EXPECT_EQ(s.days, (std::vector<int>{1, 2}));
  EXPECT_EQ(s.item.count, 1);
  EXPECT_EQ(s.item.name, "n");
}

TEST(JsonRecordTest, MemberOfTheWrongTypeCountsAsMissing) {
  struct Case {
    const char* json;
    const char* issue;  // the member reported
  };
  // 4294967296 is 2^32, whose low 32 bits are zero: an unchecked narrowing would store 0 in level
  // instead of reporting it. A bad member of a nested record is reported with its path,
  // "item.count", while a bad element of a list or map is reported under the name of the whole
  // field.
  const Case cases[] = {
      {R"({"level":"8"})", "level"},
      {R"({"level":2.5})", "level"},
      {R"({"level":true})", "level"},
      {R"({"level":4294967296})", "level"},  // beyond int32
      {R"({"level":null})", "level"},
      {R"({"stamp":"now"})", "stamp"},
      {R"({"cash":"1.5"})", "cash"},
      {R"({"flag":1})", "flag"},
      {R"({"title":5})", "title"},
      {R"({"kind":"B"})", "kind"},
      {R"({"days":[1,"2"]})", "days"},  // one wrong element rejects the list
      {R"({"days":{"0":1}})", "days"},
      {R"({"counts":{"7":"x"}})", "counts"},
      {R"({"counts":[1]})", "counts"},
      {R"({"item":{"count":"many"}})", "item.count"},
      {R"({"item":3})", "item"},
      {R"({"size":[1,2,3]})", "size"},
      {R"({"color":[0,0,"0",1]})", "color"},
  };
  // Comparing the whole record also catches a list that was partly filled before its bad element
  // was met, and a change to a field other than the one reported.
  const engine::Json defaults = engine::ToJson(Sample{});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    Sample s;
    engine::JsonReadIssues issues;
    // The read still succeeds, since a refused member doesn't make the record unreadable.
    ASSERT_TRUE(engine::FromJson(Parse(c.json), s, issues));
    EXPECT_EQ(issues, (engine::JsonReadIssues{c.issue}));
    EXPECT_EQ(engine::ToJson(s), defaults) << "the field keeps its default";
  }
}

TEST(JsonRecordTest, OtherNumberFormsOfTheSameValueAreRead) {
  Sample s;
  engine::JsonReadIssues issues;
  // 7.0 and 1.5e3 have no fraction left once evaluated (7 and 1500), so integer fields take them;
  // 2 and 1 are integers going into floating fields.
  ASSERT_TRUE(engine::FromJson(Parse(R"({"level":7.0,"stamp":1.5e3,"cash":2,"ratio":1})"), s, issues));
  EXPECT_TRUE(issues.empty());
  EXPECT_EQ(s.level, 7);
  EXPECT_EQ(s.stamp, 1500);
  EXPECT_DOUBLE_EQ(s.cash, 2.0);
  EXPECT_FLOAT_EQ(s.ratio, 1.0f);
}

TEST(JsonRecordTest, LenientRulesReadNumbersWrittenAsTextAndSkipNulls) {
  Sample s;
  engine::JsonReadIssues issues;
  const engine::Json answer =
      Parse(R"({"level":"8","stamp":" 1700000000999","cash":"1.5","flag":1,"title":5,"ratio":null,
               "item":{"count":"4"},"days":["1",2]})");
  ASSERT_TRUE(engine::FromJson(answer, s, issues, engine::JsonValueRules::Lenient()));
  // The null for ratio counts as absent, so it is no issue either.
  EXPECT_TRUE(issues.empty());
  EXPECT_EQ(s.level, 8);
  EXPECT_EQ(s.stamp, 1700000000999);
  EXPECT_DOUBLE_EQ(s.cash, 1.5);
  EXPECT_TRUE(s.flag);
  EXPECT_EQ(s.title, "5");
  EXPECT_FLOAT_EQ(s.ratio, 0.25f) << "null keeps the default";
  EXPECT_EQ(s.item.count, 4);
  EXPECT_EQ(s.days, (std::vector<int>{1, 2}));

  // Still range-checked and still reported: the field keeps its value.
  Sample t;
  issues.clear();
  ASSERT_TRUE(
      engine::FromJson(Parse(R"({"level":"4294967296","cash":"lots"})"), t, issues, engine::JsonValueRules::Lenient()));
  // Both members are named, in field order: the first refusal doesn't end the read.
  EXPECT_EQ(issues, (engine::JsonReadIssues{"level", "cash"}));
  EXPECT_EQ(t.level, 3);
  EXPECT_DOUBLE_EQ(t.cash, 0.5);
}

TEST(JsonRecordTest, ValueThatIsNotAnObjectIsRejected) {
  Sample s;
  engine::JsonReadIssues issues;
  EXPECT_FALSE(engine::FromJson(Parse("[1,2]"), s, issues));
  EXPECT_FALSE(engine::FromJson(Parse("\"text\""), s, issues));
  // A text cut off in the middle comes back as a discarded value and doesn't throw.
  EXPECT_TRUE(engine::ParseJson("{\"level\":").is_discarded());
}

TEST(JsonRecordTest, TextThatIsNotUtf8IsWrittenWithoutFailing) {
  Sample s;
  // The byte 0xff can't occur in UTF-8, and the JSON library's strict dump throws on such text.
  // The test asks only that the output parses again, not that the title survives.
  s.title = std::string("bad \xff byte");
  const std::string text = engine::DumpJson(engine::ToJson(s));
  EXPECT_FALSE(engine::ParseJson(text).is_discarded());
}
