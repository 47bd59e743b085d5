// The record reader: what a member of the wrong kind, a missing or out-of-range one does under
// each leniency, how problems are named inside lists and keyed rows, and that nothing throws.
#include "engine/core/RecordReader.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using engine::Json;
using engine::Leniency;
using engine::RecordReader;

// Reads JSON into small records through a RecordReader and compares the values with the list of
// problems. A reader keeps its problems from call to call: a lenient one notes each and goes on, a
// strict one stops at the first, so most readings here start with a new reader. The records name
// their members in Fields, and a member that can't be read keeps the value it had. Gear is the
// nested record of the other two and the row type of the list and table tests.
struct Gear {
  int id = 0;
  engine::Money cash;
  template <class R, class V>
  static void Fields(R& r, V& v) {
    v("id", r.id);
    v("cash", r.cash);
  }
};

// Holds one member for each kind of value. Its gear default {3, 4.00} differs from Gear's own
// defaults, so a test can tell whether the outer default was kept or a fresh Gear put in its
// place.
struct Row {
  int count = 7;
  std::string name = "row";
  bool open = true;
  double rate = 0.5;
  std::vector<int> days{1, 2};
  Gear gear{3, engine::Money::Whole(4)};
  template <class R, class V>
  static void Fields(R& r, V& v) {
    v("count", r.count);
    v("name", r.name);
    v("open", r.open);
    v("rate", r.rate);
    v("days", r.days);
    v("gear", r.gear);
  }
};

// Read under the record rules in the stored-records test, where a list is kept element by element.
struct Stored {
  int wins = 1;
  std::vector<Gear> gears;
  template <class R, class V>
  static void Fields(R& r, V& v) {
    v("wins", r.wins);
    v("gears", r.gears);
  }
};

Json Parse(const char* text) { return engine::ParseJson(text); }

// One record read both ways: which values it gives and what it names.
TEST(RecordReader, MembersOfTheWrongKindMissingOrOutOfRangeUnderEachLeniency) {
  struct Case {
    const char* what;
    const char* text;
    // An empty list marks a clean record, which the strict reader must then accept as well.
    std::vector<std::string> problems;          // what a lenient reader names
    std::function<void(const Row&)> leniently;  // the values a lenient reader gives
  };
  // An untouched Row to compare with. The checks below hold it by reference, so it has to outlive
  // the cases.
  const Row defaults;
  const std::vector<Case> cases = {
      {"every member readable",
       R"({"count": 2, "name": "x", "open": false, "rate": 1.5, "days": [4],
         "gear": {"id": 9, "cash": 1.239}})",
       {},
       [](const Row& r) {
         EXPECT_EQ(r.count, 2);
         EXPECT_EQ(r.name, "x");
         EXPECT_FALSE(r.open);
         EXPECT_EQ(r.days, std::vector<int>{4});
         EXPECT_EQ(r.gear.id, 9);
         // 1.239 is 123.9 hundredths, rounded to 124.
         EXPECT_EQ(r.gear.cash, engine::Money::Units(124));
       }},
      {"absent and null members keep their defaults",
       R"({"count": null})",
       {},
       [&](const Row& r) {
         EXPECT_EQ(r.count, defaults.count);
         EXPECT_EQ(r.days, defaults.days);
       }},
      {"numbers and flags written as text",
       R"({"count": " 12", "open": "false", "name": 5})",
       {},
       [](const Row& r) {
         EXPECT_EQ(r.count, 12);
         EXPECT_FALSE(r.open);
         EXPECT_EQ(r.name, "5");
       }},
      {"a text where a number is asked for",
       R"({"count": "many", "name": "kept"})",
       {"count: expected a number, got text"},
       [&](const Row& r) {
         EXPECT_EQ(r.count, defaults.count);
         EXPECT_EQ(r.name, "kept");
       }},
      {"a fraction where a whole number is asked for",
       R"({"count": 2.5})",
       {"count: expected a whole number"},
       [&](const Row& r) { EXPECT_EQ(r.count, defaults.count); }},
      {"an integer beyond its type",
       R"({"count": 99999999999})",
       {"count: integer out of range"},
       [&](const Row& r) { EXPECT_EQ(r.count, defaults.count); }},
      {"negative cash",
       R"({"gear": {"id": 2, "cash": -1}})",
       {"cash: cash amount negative or out of range"},
       [&](const Row& r) {
         // The bad cash doesn't cost the gear its good id. The problem names the inner member
         // alone, "cash" and not "gear.cash".
         EXPECT_EQ(r.gear.id, 2);
         EXPECT_EQ(r.gear.cash, defaults.gear.cash);
       }},
      {"a list with one bad element keeps the whole default list",
       R"({"days": [1, "x", 3]})",
       {"days: expected a number, got text"},
       [&](const Row& r) { EXPECT_EQ(r.days, defaults.days); }},
      {"a nested record that is no object",
       R"({"gear": [1]})",
       {"gear: expected a JSON object, got array"},
       [&](const Row& r) { EXPECT_EQ(r.gear.id, defaults.gear.id); }},
      {"two bad members, both named, the good one read",
       R"({"count": [], "open": {}, "rate": 2})",
       {"count: expected a number, got array", "open: expected a flag, got object"},
       [&](const Row& r) {
         EXPECT_EQ(r.count, defaults.count);
         EXPECT_TRUE(r.open);
         // Comes after both bad members in Fields, so it shows that the reader went on.
         EXPECT_EQ(r.rate, 2);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Json json = Parse(c.text);
    // Makes sure that the text of the case is itself valid, so that what follows is about its
    // members.
    ASSERT_TRUE(json.is_object());

    RecordReader lenient(Leniency::Lenient);
    Row row;
    lenient.Record(json, row);
    // Compares the whole list, so an extra problem or another order fails too.
    EXPECT_EQ(lenient.problems(), c.problems);
    c.leniently(row);

    // A strict reader refuses at the first problem and names it; a clean record reads the same.
    RecordReader strict(Leniency::Strict);
    // A second Row, so that values set by the lenient read can't hide a member the strict one left
    // out.
    Row refused;
    strict.Record(json, refused);
    EXPECT_EQ(strict.ok(), c.problems.empty());
    // The strict error has to be the first problem that the lenient reader found.
    EXPECT_EQ(strict.error(), c.problems.empty() ? "" : c.problems.front());
    EXPECT_LE(strict.problems().size(), 1u);
    // After a refusal nothing is claimed about what the record holds.
    if (strict.ok()) c.leniently(refused);
  }
}

TEST(RecordReader, RequiredMembersAndTheCallersOwnChecks) {
  const Json json = Parse(R"({"Row": 1})");
  RecordReader strict(Leniency::Strict);
  int row = 0, other = 5;
  strict.Required(json, "Row", row);
  EXPECT_TRUE(strict.ok());
  EXPECT_EQ(row, 1);
  strict.Required(json, "Other", other);
  EXPECT_EQ(strict.error(), "Other: missing");
  // Once refused, a strict reader reads nothing more and keeps its first problem.
  strict.Fail("later problem");
  // The value 9 is readable in itself, so a row that stays 1 shows that the earlier refusal
  // stopped the read.
  strict.Member(Parse(R"({"Row": 9})"), "Row", row);
  EXPECT_EQ(row, 1);
  EXPECT_EQ(strict.problems(), std::vector<std::string>{"Other: missing"});

  RecordReader lenient(Leniency::Lenient);
  lenient.Required(json, "Other", other);
  // A problem reported by the caller joins the reader's own in the order of the calls, with its
  // text unchanged.
  lenient.Fail("Row 1: a check of the caller");
  EXPECT_EQ(other, 5);
  EXPECT_EQ(lenient.problems(), (std::vector<std::string>{"Other: missing", "Row 1: a check of the caller"}));
}

// Rows of lists and keyed tables are named by their place, so that a table can be mended.
TEST(RecordReader, NamesTheRowOfAListOrKeyedTable) {
  // Each table has one good row, one with a bad member and one that is no object, so both kinds of
  // failure need a place in their name.
  const Json json = Parse(R"({
    "Gears": [{"id": 1, "cash": 2}, {"id": 2, "cash": "lots"}, 7],
    "Keyed": {"a": {"id": 1}, "b": {"id": "x"}, "c": 4},
    "Flat": 3})");
  struct Case {
    const char* what;
    std::function<void(RecordReader&)> read;
    std::vector<std::string> lenient;
  };
  // Id 5 doesn't occur in the JSON, so an old list that was kept can be told from one that was
  // read.
  std::vector<Gear> gears{{5, {}}};
  std::map<std::string, Gear> keyed;
  // List rows are named by their index from zero, so "Gears[1]" is the second, and keyed rows by a
  // dot and their key. The last case passes true to make the table required, which turns its
  // absence into a problem.
  const std::vector<Case> cases = {
      {"a list of records",
       [&](RecordReader& r) { r.RecordArray(json, "Gears", gears); },
       {"Gears[1].cash: expected a number, got text", "Gears[2]: expected a JSON object, got number"}},
      {"a keyed table",
       [&](RecordReader& r) { r.RecordMap(json, "Keyed", keyed); },
       {"Keyed.b.id: expected a number, got text", "Keyed.c: expected a JSON object, got number"}},
      {"a list that is none",
       [&](RecordReader& r) { r.RecordArray(json, "Flat", gears); },
       {"Flat: expected an array"}},
      {"a required table that is absent",
       [&](RecordReader& r) { r.RecordMap(json, "None", keyed, true); },
       {"None: missing"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases write into the same two containers, so each starts from a known state.
    gears = {{5, {}}};
    keyed.clear();
    RecordReader lenient(Leniency::Lenient);
    c.read(lenient);
    EXPECT_EQ(lenient.problems(), c.lenient);
    RecordReader strict(Leniency::Strict);
    c.read(strict);
    // A strict reader stops where the lenient one notes its first problem.
    EXPECT_EQ(strict.error(), c.lenient.front());
  }
  // A list with a bad row keeps what it held; a keyed table leaves out only the bad rows.
  gears = {{5, {}}};
  keyed.clear();
  RecordReader lenient(Leniency::Lenient);
  lenient.RecordArray(json, "Gears", gears);
  lenient.RecordMap(json, "Keyed", keyed);
  ASSERT_EQ(gears.size(), 1u);
  // The first row of the JSON was readable, yet the list still holds the old gear: it is replaced
  // as a whole or not at all.
  EXPECT_EQ(gears[0].id, 5);
  ASSERT_EQ(keyed.size(), 1u);
  // "b" has a bad id and "c" is a number, so neither gets an entry, not even one with defaults.
  EXPECT_EQ(keyed.at("a").id, 1);
}

// Stored records by the record codec: a list keeps the elements it can read and each failing
// member is named by its path, so that nothing readable of a damaged record is lost.
TEST(RecordReader, StoredRecordsKeepWhatTheyCanRead) {
  const Json json = Parse(R"({"wins": "4", "gears": [{"id": 1, "cash": 2}, {"id": "two", "cash": 3}]})");
  // The second argument chooses which spellings count as a number. Without it the lenient reader
  // above took " 12" for a count; under the record rules the "4" here is refused.
  RecordReader lenient(Leniency::Lenient, engine::JsonValueRules::Record());
  Stored stored;
  lenient.Fields(json, stored);
  // Fields reports paths only, without the explanation that Record adds.
  EXPECT_EQ(lenient.problems(), (std::vector<std::string>{"wins", "gears[1].id"}));
  EXPECT_EQ(stored.wins, 1) << "no text as a number under the record rules";
  ASSERT_EQ(stored.gears.size(), 2u);
  // The damaged gear stays in the list with the default id and its readable cash, where
  // RecordArray would have kept the old list instead.
  EXPECT_EQ(stored.gears[1].id, 0);
  EXPECT_EQ(stored.gears[1].cash, engine::Money::Whole(3));

  RecordReader strict(Leniency::Strict, engine::JsonValueRules::Record());
  // Reads into the record filled above, which is fine because only the error is looked at.
  strict.Fields(json, stored);
  EXPECT_EQ(strict.error(), "wins");
  RecordReader notAnObject(Leniency::Lenient, engine::JsonValueRules::Record());
  notAnObject.Fields(Parse("[1]"), stored);
  // The value itself is wrong here, so there is no member name in front.
  EXPECT_EQ(notAnObject.error(), "expected a JSON object, got array");
}

TEST(RecordReader, TextsThatAreNoJsonAreProblemsNotThrows) {
  // One text is cut off, one is no JSON word, and the last is both unclosed and, with 300 levels,
  // past the nesting bound of 256.
  for (const std::string& text : {std::string("{\"a\": "), std::string("nope"), std::string(300, '[')}) {
    SCOPED_TRACE(text.substr(0, 12));
    RecordReader r(Leniency::Strict);
    const Json json = r.Parse(text);
    EXPECT_TRUE(json.is_discarded());
    EXPECT_FALSE(r.ok());
    EXPECT_FALSE(r.error().empty());
  }
  RecordReader r(Leniency::Strict);
  // This good parse has to come before the failing check below, since a strict reader reads
  // nothing more once it has refused.
  EXPECT_EQ(r.Parse(R"({"a": 1})")["a"], 1);
  // The name passed in becomes the front part of the problem.
  EXPECT_FALSE(r.ExpectObject(Parse("[1]"), "Table"));
  EXPECT_EQ(r.error(), "Table: expected a JSON object, got array");
}

}  // namespace
