// The workers' results as bytes: a mode's totals with every kind of member come back exactly
// (the JSON of the copy is the JSON of the original, to the last digit), and bytes cut short,
// run on or claiming a list longer than themselves are refused.
#include "engine/core/JsonRecord.h"

#include "sim/SimRecordBytes.h"
#include "sim/Simulator.h"
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

ModeStats Sample() {
  ModeStats s;
  s.mode = LevelMode::CardByFour;
  s.cardsPerLevel = 4;
  s.levels = 123456789012;
  s.lines = -7;
  s.coins = 42;
  s.scratchCoins = 0.1 + 0.2;  // not a short decimal
  s.durationSum = 1e300;
  s.durationMin = -0.0;
  s.cellCash = engine::Money::Units(-12345);
  s.settleBase = engine::Money::Units(engine::Money::kMaxUnits);
  s.days.resize(3);
  s.days[1].players = 5;
  s.days[1].coins = 1.0 / 3;
  s.days[2].cashInGears = engine::Money::Units(999);
  GearStats gear;
  gear.id = 6;
  gear.cash = engine::Money::Units(50000);
  gear.rankMoved = -3;
  s.gears = {gear, GearStats{}};
  s.perPlayer = {{1.5, 2.25}, {}, {3.0}};
  s.playerEnds = {{0.125}};
  s.cashSamples = {0.1f, 7.5f};
  s.durationSamples = {};
  s.lineSamples = {1, 2, 3, 40};
  return s;
}

}  // namespace

TEST(SimRecordBytes, EveryMemberComesBackExactly) {
  const ModeStats original = Sample();
  ModeStats copy;
  ASSERT_TRUE(simbytes::FromBytes(simbytes::ToBytes(original), copy));
  EXPECT_EQ(engine::DumpJson(engine::ToJson(copy)), engine::DumpJson(engine::ToJson(original)));
  EXPECT_EQ(copy.scratchCoins, 0.1 + 0.2);
  EXPECT_TRUE(std::signbit(copy.durationMin));
  EXPECT_EQ(copy.perPlayer.size(), 3u);
  EXPECT_TRUE(copy.perPlayer[1].empty());
  // Reading into a used record replaces its lists rather than adding to them.
  ASSERT_TRUE(simbytes::FromBytes(simbytes::ToBytes(original), copy));
  EXPECT_EQ(copy.days.size(), 3u);
  EXPECT_EQ(copy.lineSamples.size(), 4u);
}

TEST(SimRecordBytes, DamagedBytesAreRefused) {
  const std::string bytes = simbytes::ToBytes(Sample());
  ModeStats out;
  // Cut at every length: nothing short of the whole record reads.
  for (size_t cut = 0; cut < bytes.size(); ++cut)
    ASSERT_FALSE(simbytes::FromBytes(std::string_view(bytes).substr(0, cut), out)) << "cut at " << cut;
  EXPECT_FALSE(simbytes::FromBytes(bytes + '\0', out)) << "a byte left over";

  // A list whose count is beyond the bytes left (the days' count is the first of the lists).
  DayStats day;
  std::string days = simbytes::ToBytes(std::vector<DayStats>{day});
  const uint64_t huge = uint64_t{1} << 60;
  std::memcpy(days.data(), &huge, sizeof huge);
  std::vector<DayStats> back;
  EXPECT_FALSE(simbytes::FromBytes(days, back));
}
