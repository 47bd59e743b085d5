// The prize rules and the record: the first prize every FirstRewardInterval cards, the cap on
// third prizes in a row, the coin / cash balance of a group, the daily first-prize allowance,
// the day's limit, a drawn prize kept until its card is used, completion paying exactly once,
// and the card count's listeners.
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "scratch/MoxScratchCardModel.h"
#include "tests/scratch/ScratchTestFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace Mox::SDK;
using scratchtest::Json;
using scratchtest::TableJson;

namespace {

// Fixture for the prize rules. PlayOne() is one whole turn, a draw followed by the use of the
// card, and most tests count what a row of such turns gives.
class ModelTest : public scratchtest::ScratchTest {
 protected:
  // Draws and uses one card; returns its prize.
  PlayerRewardModel PlayOne() {
    // The draw has to come before CompleteCard(), which pays nothing and returns false when no
    // prize is pending.
    const std::optional<PlayerRewardModel> prize = model().GetReward();
    EXPECT_TRUE(prize.has_value());
    model().CompleteCard();
    // The check above does not stop the test, so a missing prize is replaced by a default one
    // instead of reading an empty optional.
    return prize.value_or(PlayerRewardModel{});
  }
};

}  // namespace

TEST_F(ModelTest, TheFirstPrizeIsCertainEveryIntervalCards) {
  Start(TableJson({{"FirstRewardInterval", 5}}));
  // Several seeds are tried because a due first prize must not depend on luck; one seed could give
  // it by chance.
  for (int seed = 1; seed <= 5; ++seed) {
    engine::Random::Shared().Seed(static_cast<uint64_t>(seed));
    for (int card = 0; card < 15; ++card) {
      // Read before the card is played, because using the card raises the count. With an interval
      // of 5, the cards played at counts 0, 5 and 10 are due.
      const int today = model().todayTimes();
      const PlayerRewardModel prize = PlayOne();
      if (today % 5 == 0) {
        EXPECT_EQ(prize.rewardLevel, RewardLevel::First) << "card " << today << " seed " << seed;
      }
    }
    // Sets the day's count back to 0, so the next seed meets the same due cards.
    model().ReloadDay();
  }
}

TEST_F(ModelTest, ThirdPrizesNeverRunLongerThanTheCap) {
  // An interval of 1000 makes first prizes due at count 0 alone within these 400 cards, and the
  // two limits of 1000 keep cards and plays from running out. What is left is the choice between
  // second and third prizes.
  Start(TableJson(
      {{"MaxThirdReward", 2}, {"FirstRewardInterval", 1000}, {"MaxScratchTimes", 1000}, {"DefaultFreeTimes", 1000}}));
  int run = 0, longest = 0, thirds = 0;
  for (int card = 0; card < 400; ++card) {
    const PlayerRewardModel prize = PlayOne();
    if (prize.rewardLevel == RewardLevel::Third) {
      ++thirds;
      // The run grows before it is compared, so third, third, second, third gives runs of 1, 2, 0,
      // 1 and a longest of 2.
      longest = std::max(longest, ++run);
    } else {
      run = 0;
    }
  }
  // Equality checks both sides: a longer run breaks the cap, and a shorter one would mean that the
  // cap is never reached in 400 cards.
  EXPECT_EQ(longest, 2);
  EXPECT_GT(thirds, 100) << "third prizes are drawn at all";
}

TEST_F(ModelTest, OneCashPrizeInAGroupLeansTheRestOfTheGroupToCoins) {
  // One cash prize fills the group's cash share, while a coin share of 100 cannot be filled in a
  // group of 4, so the cash counter alone decides here.
  Start(TableJson({{"CardGroupAmount", 4}, {"GroupCashAmount", 1}, {"GroupCoinAmount", 100}}));
  // Moves the day's count from 0 to 1. On a group's first card AddGroups() clears the counters
  // instead of adding to them, so the cash prize would not be counted there.
  model().AddCount();  // the group's second card
  model().AddGroups(ScratchCardRewardType::USD);
  EXPECT_EQ(model().data().todayCashTimes, 1);
  // Asked thirty times, since a single answer of Gold could also come from an even draw.
  for (int i = 0; i < 30; ++i) EXPECT_EQ(model().GetRewardType(), ScratchCardRewardType::Gold);
  model().AddCount();
  model().AddCount();
  // The count has gone from 1 to 4, and 4 is a multiple of the group size of 4.
  model().AddCount();  // the first card of the next group
  model().AddGroups(ScratchCardRewardType::USD);
  EXPECT_EQ(model().data().todayCashTimes, 0) << "the first card of a group resets the counters";
  EXPECT_EQ(model().data().todayCoinTimes, 0);
  int usd = 0;
  // With both counters at 0 either type may come. The bounds of 11 to 49 out of 60 are wide on
  // purpose: they show that both types turn up without asking for an exact share.
  for (int i = 0; i < 60; ++i) usd += model().GetRewardType() == ScratchCardRewardType::USD;
  EXPECT_GT(usd, 10);
  EXPECT_LT(usd, 50);
}

TEST_F(ModelTest, AKindsFirstPrizesAreCappedByItsDailyAllowanceEveryDay) {
  // Only kind 1 has first prizes: 3 a day, 7 in all; a first prize is due on every card.
  Json table = TableJson({{"FirstRewardInterval", 1}}, 7, 3);
  // TotalMax 0 takes kind 2 out of the first-prize pool, which leaves kind 1 as the one source
  // that is both unlocked and stocked.
  table["Config"]["2"]["TotalMax"] = 0;
  Start(table);
  ASSERT_EQ(model().data().dayScratchCardData.count("1"), 1u);
  EXPECT_EQ(model().data().dayScratchCardData.count("2"), 0u) << "kinds without first prizes stay out of the pool";
  EXPECT_EQ(model().data().dayScratchCardData.count("3"), 1u);
  // Plays six cards, twice the allowance of 3, so a day that ignored the allowance would show up
  // as a higher count.
  auto firstsToday = [&] {
    int firsts = 0;
    for (int card = 0; card < 6; ++card) firsts += PlayOne().rewardLevel == RewardLevel::First;
    return firsts;
  };
  // Kind 3 (locked) never gives one, so each day gives kind 1's allowance and then second prizes.
  EXPECT_EQ(firstsToday(), 3);
  // Kind 1 began with 7 in all and gave 3, so 4 are left. The new day's allowance is the smaller
  // of 3 and 4.
  model().ReloadDay();
  EXPECT_EQ(model().data().dayScratchCardData.at("1").TodayCount, 3) << "the day's allowance, not all 4 left";
  EXPECT_EQ(firstsToday(), 3);
  model().ReloadDay();
  // After the second day 4 - 3 = 1 is left, and the smaller of 3 and 1 is 1.
  EXPECT_EQ(model().data().dayScratchCardData.at("1").TodayCount, 1) << "never more than is left in all";
  EXPECT_EQ(firstsToday(), 1);
  EXPECT_EQ(model().data().dayScratchCardData.at("1").TotoalMax, 0);
}

TEST_F(ModelTest, AnEmptyFirstPrizePoolGivesASecondPrize) {
  // The last two arguments allow a kind one first prize in all and one a day, so the two drawable
  // kinds are empty after two cards.
  Start(TableJson({{"FirstRewardInterval", 1}}, 1, 1));
  int firsts = 0;
  for (int card = 0; card < 2; ++card) firsts += PlayOne().rewardLevel == RewardLevel::First;
  EXPECT_EQ(firsts, 2) << "one first prize of each drawable kind";
  for (int card = 0; card < 5; ++card) {
    const std::optional<PlayerRewardModel> prize = model().GetReward();
    ASSERT_TRUE(prize) << "a first prize due with none left still gives the card a prize";
    EXPECT_NE(prize->rewardLevel, RewardLevel::First);
    // A default Money is zero, so this asks for a fallback prize that is worth something.
    EXPECT_GT(prize->rewardValue, engine::Money());
    model().CompleteCard();
  }
}

TEST_F(ModelTest, NoPrizeAfterTheDaysLimitUntilTheNextDay) {
  // The third completed card brings the day's count to the limit of 3. From then on GetReward()
  // gives an empty optional, so callers have to check it before use.
  Start(TableJson({{"MaxScratchTimes", 3}}));
  for (int card = 0; card < 3; ++card) PlayOne();
  EXPECT_FALSE(model().CanPlay());
  EXPECT_FALSE(model().GetReward().has_value());
  model().ReloadDay();
  EXPECT_TRUE(model().GetReward().has_value());
}

TEST_F(ModelTest, ADrawnPrizeStaysTheCardsPrizeUntilTheCardIsUsed) {
  Start(TableJson({{"FirstRewardInterval", 1}}, 10, 10));
  const PlayerRewardModel first = *model().GetReward();
  ASSERT_EQ(first.rewardLevel, RewardLevel::First);
  // Read after the first draw, so a repeated draw that took from the allowance again would show as
  // a smaller number below.
  const int leftAfterDraw = model().data().dayScratchCardData.at(std::to_string(first.cardId)).TotoalMax;
  for (int again = 0; again < 5; ++again) {
    const PlayerRewardModel same = *model().GetReward();
    EXPECT_EQ(same.rewardValue, first.rewardValue);
    EXPECT_EQ(same.cardId, first.cardId);
  }
  EXPECT_EQ(model().data().dayScratchCardData.at(std::to_string(first.cardId)).TotoalMax, leftAfterDraw)
      << "showing the card again spends no first-prize allowance";
  // A new run reads the same prize back from the record.
  MoxScratchCardModel reread;
  // A second model reads the store while the first still has its card open, so the draw itself
  // must have written the pending prize; waiting for CompleteCard() would lose it.
  reread.Initialize();
  ASSERT_TRUE(reread.data().pendingReward);
  EXPECT_EQ(reread.data().pendingReward->rewardValue, first.rewardValue);
  EXPECT_EQ(reread.data().pendingReward->rewardLevel, RewardLevel::First);
}

// A 0.35 prize pays 0.35: three of them make 1.05, in the balance and in its stored record.
TEST_F(ModelTest, ACashPrizeOfTheTablePaysItsExactAmount) {
  Json table = TableJson({{"FirstRewardInterval", 1}});
  // Every row becomes the same cash prize, so the amount does not depend on which kind or level is
  // drawn.
  for (auto it = table["Reward"].begin(); it != table["Reward"].end(); ++it) {
    it.value()["RewardType"] = 2;
    it.value()["Reward"] = 0.35;
  }
  Start(table);
  const engine::Money before = MoxUserModel::Instance().cash();
  ASSERT_EQ(before, engine::Money()) << "a new player";
  for (int card = 0; card < 3; ++card) {
    const std::optional<PlayerRewardModel> prize = model().GetReward();
    ASSERT_TRUE(prize);
    // Money counts in hundredths here: 0.35 in the table is 35 units.
    EXPECT_EQ(prize->rewardValue, engine::Money::Units(35));
    ASSERT_TRUE(model().CompleteCard());
  }
  // 3 x 35 = 105 units, compared as whole units, so no rounding of decimal fractions can hide a
  // lost cent.
  EXPECT_EQ(MoxUserModel::Instance().cash() - before, engine::Money::Units(105));
  const Json balances = Json::parse(engine::Preferences::GetString(MoxUserModel::kDataKey));
  // dump() gives the number as it is written, so this compares digits and not just nearly equal
  // values.
  EXPECT_EQ(balances["cash"].dump(), (before + engine::Money::Units(105)).Text()) << "written with its two places";
}

TEST_F(ModelTest, CompletingACardPaysItsPrizeOnceAndDurably) {
  // DefaultFreeTimes 2 gives two cards, one for each of the two CompleteCard() calls below.
  Start(TableJson({{"FirstRewardInterval", 1}, {"DefaultFreeTimes", 2}}));
  const PlayerRewardModel prize = *model().GetReward();
  // Both balances are read before the card is completed, so the differences below hold the payment
  // and nothing else.
  const double coin = user().coin();
  const engine::Money cash = user().cash();
  ASSERT_TRUE(model().CompleteCard());
  EXPECT_FALSE(model().CompleteCard()) << "no prize is drawn for the next card yet: nothing more is paid";
  const double paidCoin = user().coin() - coin;
  const engine::Money paidCash = user().cash() - cash;
  if (prize.rewardType == ScratchCardRewardType::Gold) {
    // Coins are paid in whole numbers, while cash keeps its two places; the type that was not won
    // must stay unchanged.
    EXPECT_DOUBLE_EQ(paidCoin, static_cast<double>(prize.rewardValue.WholeTruncated()));
    EXPECT_EQ(paidCash, engine::Money());
  } else {
    EXPECT_EQ(paidCash, prize.rewardValue) << "the prize to the cent";
    EXPECT_DOUBLE_EQ(paidCoin, 0);
  }
  // What storage holds: the card used, its prize gone from the record, the balance paid.
  const Json record = Json::parse(engine::Preferences::GetString(MoxScratchCardModel::kDataKey));
  EXPECT_FALSE(record.contains("pendingReward"));
  // The second CompleteCard() paid nothing but still used a card, so the count stands at 2, not 1.
  EXPECT_EQ(record["todayTimes"], 2);
  const Json balances = Json::parse(engine::Preferences::GetString(MoxUserModel::kDataKey));
  EXPECT_DOUBLE_EQ(balances["coin"].get<double>(), user().coin());
  EXPECT_EQ(balances["cash"].get<double>(), user().cash().ToDecimal());
}

TEST_F(ModelTest, TheCardCountsListenersHearEveryChange) {
  Start(TableJson({{"DefaultFreeTimes", 1}}));
  std::vector<int> heard;
  engine::Connection c = model().amountChange.Connect([&](int n) { heard.push_back(n); });
  // The count starts at 1 and goes 1 - 1 = 0, 0 + 3 = 3, 3 - 1 = 2, and then -4 is held at 0.
  // Listeners get the value after the limit is applied, so they hear 0 and not -4.
  model().AddCount();
  EXPECT_EQ(model().cardAmount(), 0);
  model().SetCardAmount(model().cardAmount() + 3);
  model().AddCount();
  model().SetCardAmount(-4);
  EXPECT_EQ(heard, (std::vector<int>{0, 3, 2, 0})) << "never below zero";
}

TEST_F(ModelTest, ANewRecordAndEveryNewDayStartWithOneFreeScratchLessThanAVideoGives) {
  // The two parameters set different counts: DefaultFreeTimes 5 is the number of cards, and
  // VideoInterval 3 gives 3 - 1 = 2 free scratches.
  Start(TableJson({{"VideoInterval", 3}, {"DefaultFreeTimes", 5}}));
  EXPECT_EQ(model().cardAmount(), 5);
  EXPECT_EQ(model().data().freeTimes, 2);
  PlayOne();
  PlayOne();
  // The two plays used up both free scratches. Cards are still left, so a video is what stands
  // between the player and the next one.
  EXPECT_TRUE(model().IsNeedWatchVideo());
  model().Unlock();
  // An unlock gives the full interval of 3, one more than a new day does.
  EXPECT_EQ(model().data().freeTimes, 3);
  model().ReloadDay();
  // The new day sets the count to 2 again; the 3 from the unlock are not carried over or added to.
  EXPECT_EQ(model().data().freeTimes, 2);
  EXPECT_EQ(model().todayTimes(), 0);
  EXPECT_EQ(model().data().totalTimes, 2) << "all-time counts survive the day";
}

TEST_F(ModelTest, ADamagedRecordIsKeptAsideAndANewOneMade) {
  // Stored before Start(), which reads the record. The text breaks off before its closing brace
  // and also has a string where a number belongs.
  engine::Preferences::SetString(MoxScratchCardModel::kDataKey, "{\"cardAmount\": \"lots\"");
  Start(TableJson({{"DefaultFreeTimes", 2}}));
  EXPECT_EQ(model().cardAmount(), 2);
  // The store must hold a readable object again, or the next start would meet the same damage.
  EXPECT_TRUE(Json::parse(engine::Preferences::GetString(MoxScratchCardModel::kDataKey)).is_object());
}

TEST_F(ModelTest, StoredCountsOutOfTheirRangesTakeSafeValuesAndTheRecordIsKeptAside) {
  // Kind 1 alone gives first prizes: 3 a day, 7 in all; a first prize is due on every card.
  Json table = TableJson({{"FirstRewardInterval", 1}, {"DefaultFreeTimes", 50}}, 7, 3);
  table["Config"]["2"]["TotalMax"] = 0;
  struct Case {
    const char* name;
    Json stored;
    std::function<void(const ScratchCardData&)> check;
  };
  // Builds the stored first-prize counts for kind 1: total is what is left in all, today is what
  // is left of the day's allowance.
  auto kind1 = [](int total, int today) {
    return Json{{"1", {{"Id", 1}, {"TotoalMax", total}, {"TodayCount", today}}}};
  };
  // A value out of range falls back to what the table gives: 3 for the day's count, 7 for the
  // total, 50 cards from DefaultFreeTimes. Play and third-prize counters go to 0, and a prize that
  // fits no table row is dropped.
  const std::vector<Case> cases = {
      {"a day's count above the kind's DayMax",
       {{"dayScratchCardData", kind1(7, 27)}},
       [](const ScratchCardData& d) { EXPECT_EQ(d.dayScratchCardData.at("1").TodayCount, 3); }},
      {"the largest count there is",
       {{"dayScratchCardData", kind1(7, 2147483647)}},
       [](const ScratchCardData& d) { EXPECT_EQ(d.dayScratchCardData.at("1").TodayCount, 3); }},
      {"more left in all than the table gives",
       {{"dayScratchCardData", kind1(1000000, 3)}},
       [](const ScratchCardData& d) { EXPECT_EQ(d.dayScratchCardData.at("1").TotoalMax, 7); }},
      {"a negative count",
       {{"dayScratchCardData", kind1(7, -4)}},
       [](const ScratchCardData& d) { EXPECT_EQ(d.dayScratchCardData.at("1").TodayCount, 3); }},
      {"negative cards", {{"cardAmount", -5}}, [](const ScratchCardData& d) { EXPECT_EQ(d.cardAmount, 50); }},
      {"huge cards", {{"cardAmount", 2147483647}}, [](const ScratchCardData& d) { EXPECT_EQ(d.cardAmount, 50); }},
      {"negative plays today", {{"todayTimes", -100}}, [](const ScratchCardData& d) { EXPECT_EQ(d.todayTimes, 0); }},
      {"third prizes past their cap",
       {{"thirdTimes", 99}},
       [](const ScratchCardData& d) { EXPECT_EQ(d.thirdTimes, 0); }},
      {"a prize no table gives",
       {{"pendingReward",
         {{"maxReward", 1},
          {"scratchCardType", 1},
          {"rewardType", 2},
          {"rewardLevel", 1},
          {"rewardValue", 1e30},
          {"cardId", 1}}}},
       [](const ScratchCardData& d) { EXPECT_FALSE(d.pendingReward.has_value()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The base record is valid, and a case replaces or adds one member, so the repair and the
    // backup can be traced to that member.
    Json stored = {{"cardAmount", 9}, {"todayTimes", 0}, {"dayScratchCardData", kind1(7, 3)}};
    for (auto it = c.stored.begin(); it != c.stored.end(); ++it) stored[it.key()] = it.value();
    const std::string text = stored.dump();
    engine::Preferences::SetString(MoxScratchCardModel::kDataKey, text);
    engine::LogCapture log;
    Start(table);
    c.check(model().data());
    // The text as it was is kept under the backup key the error line names.
    std::string backup;
    // The key stands between the marker and the next colon. Its length is the colon's position
    // less the marker's position and size, all in bytes, which is why the marker's size() is used
    // for the Chinese text.
    for (const auto& r : log.Records())
      if (const size_t at = r.text.find("已备份到 "); at != std::string::npos)
        backup = r.text.substr(at + std::string("已备份到 ").size(),
                               r.text.find(':', at) - at - std::string("已备份到 ").size());
    ASSERT_FALSE(backup.empty()) << "an error line names the backup";
    // The backup must equal the stored text byte for byte, with the bad value still in it.
    EXPECT_EQ(engine::Preferences::GetString(backup), text);
    // Cases that replace cardAmount end with 50 cards, not the 9 checked below, so they stop here;
    // the pending-prize case stops here too.
    if (c.stored.contains("cardAmount") || c.stored.contains("pendingReward")) continue;
    EXPECT_EQ(model().cardAmount(), 9) << "the values that pass are kept";
    // However many a stored count claims, a day gives at most the kind's DayMax first prizes.
    int firsts = 0;
    // Ten cards, each due a first prize, go well past the allowance of 3, so a stored count that
    // was believed would give more.
    for (int card = 0; card < 10; ++card) firsts += PlayOne().rewardLevel == RewardLevel::First;
    EXPECT_LE(firsts, 3);
  }
}

TEST_F(ModelTest, ABatchOfChangesIsWrittenOnceAtItsEndAndReadsBackTheSame) {
  Start(TableJson({{"DefaultFreeTimes", 5}}));
  const std::string before = engine::Preferences::GetString(MoxScratchCardModel::kDataKey);
  std::string during;
  {
    // Batches nest. The inner one ends while this one is open, and its end must not write.
    MoxScratchCardModel::SaveBatch outer(model());
    {
      MoxScratchCardModel::SaveBatch inner(model());
      model().SetCardAmount(7);
      // A draw normally reaches the store at once, so it is one of the changes the batch has to
      // hold back.
      ASSERT_TRUE(model().GetReward());
      model().AddCount();
    }
    // Taken after the inner batch has ended and before the outer one does, the moment at which an
    // early write would show.
    during = engine::Preferences::GetString(MoxScratchCardModel::kDataKey);
    // Changed after the inner batch, so it reaches the record only through the outer batch's end.
    model().Unlock();
  }
  EXPECT_EQ(during, before) << "nothing is written until the outermost batch ends";
  const Json record = Json::parse(engine::Preferences::GetString(MoxScratchCardModel::kDataKey));
  // Set to 7, then one card used: 7 - 1 = 6, with one play counted today.
  EXPECT_EQ(record["cardAmount"], 6);
  EXPECT_EQ(record["todayTimes"], 1);
  MoxScratchCardModel reread;
  reread.Initialize();
  EXPECT_EQ(reread.data().cardAmount, 6);
  EXPECT_EQ(reread.data().freeTimes, model().data().freeTimes) << "the last change is in the record too";

  // A batch with no change writes nothing.
  engine::Preferences::SetString(MoxScratchCardModel::kDataKey, "untouched");
  { MoxScratchCardModel::SaveBatch idle(model()); }
  // The marker text was put straight into the store behind the model's back, so a write by the
  // idle batch would have replaced it with a record.
  EXPECT_EQ(engine::Preferences::GetString(MoxScratchCardModel::kDataKey), "untouched");
}
