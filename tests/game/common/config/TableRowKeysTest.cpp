// Rows that carry their own key: the sign-in days, the tasks, the task rewards and the lucky
// slot's rewards each stop their table's load when a row's Key names another row, logging the
// table and the row.
#include "engine/core/Log.h"
#include "game/common/config/LuckySlotConfig.h"
#include "game/common/config/SigninConfig.h"
#include "game/common/config/TaskConfig.h"
#include "tests/game/common/config/TableFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using Json = nlohmann::ordered_json;

TEST(TableRowKeysTest, ARowWhoseKeyNamesAnotherRowStopsTheLoad) {
  TableFixture tables;
  struct Case {
    const char* table;  // the shipped table whose row "2" is given Key 3
    std::function<bool(const TableFixture&)> parse;
  };
  const Case cases[] = {
      {"SigninConfig", [](const TableFixture& t) { return SigninConfig::Parse(t.Read("SigninConfig")).has_value(); }},
      {"TaskConfig",
       [](const TableFixture& t) {
         return TaskConfig::Parse(t.Read("TaskConfig"), t.Read("TaskPool"), t.Read("TaskReward")).has_value();
       }},
      {"TaskReward",
       [](const TableFixture& t) {
         return TaskConfig::Parse(t.Read("TaskConfig"), t.Read("TaskPool"), t.Read("TaskReward")).has_value();
       }},
      {"SlotReward",
       [](const TableFixture& t) { return SlotConfig::Parse(t.Read("SlotConfig"), t.Read("SlotReward")).has_value(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    Json shipped = tables.Read(c.table);
    ASSERT_TRUE(c.parse(tables)) << "the shipped tables load";
    Json spoiled = shipped;
    spoiled["2"]["Key"] = 3;
    tables.Write(c.table, spoiled);
    engine::LogCapture log;
    EXPECT_FALSE(c.parse(tables));
    EXPECT_TRUE(log.Contains(std::string("Config/") + c.table + ", row \"2\": Key 3 is not the row's"));
    tables.Write(c.table, shipped);
  }
}

}  // namespace
