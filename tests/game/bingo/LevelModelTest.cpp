// The level model: level start, the guaranteed-ball schedule (the worked example, top-up,
// no guaranteed line), ball kinds by position, the same-column guard and the draw fallbacks,
// the reward bar and its drops, and stars completing lines.
#include "engine/core/Log.h"
#include "game/common/Constant.h"

#include "LevelFixture.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <set>

namespace {

// Drives the level model directly, mostly without a running level, and compares its state, events
// and log lines with results worked out by hand. A typical test edits the level table, calls
// InitLevel to build cards, number pool and schedule, and then draws balls or fills the reward
// bar. Table edits have to come before InitLevel, because the schedule is built there. Draws are
// random, so the tests repeat them over many levels, accept each result the rules allow, or
// prepare the pool and the cards until one outcome is left. The kind of a ball shows only in the
// log, so those tests read it back by position.
class LevelModelTest : public LevelTest {
 protected:
  // Sets one row of the level table and reloads the tables.
  void SetLevelRow(int mode, int cards, int security, int bingo) {
    // The edit reaches the model only through the reload below, so a caller runs InitLevel
    // afterwards. Rows are keyed by the mode number as text, for example "0" for one card. A
    // failing ASSERT returns from this helper alone; the calling test continues with the failure
    // recorded.
    auto json = tables.Read("LevelConfig");
    json[std::to_string(mode)]["CardNumber"] = cards;
    json[std::to_string(mode)]["Security"] = security;
    json[std::to_string(mode)]["Bingo"] = bingo;
    tables.Write("LevelConfig", json);
    ASSERT_TRUE(tables.Load());
  }
  // Dropping order and duplicates lets a line be compared whatever the order of its numbers, and
  // lets the size of the set show whether a number came twice.
  static std::set<int32_t> AsSet(const std::vector<int32_t>& v) { return {v.begin(), v.end()}; }
  // The number a log line "<tag> <position> - <n>" names, or -1.
  static int LoggedNumber(const engine::LogCapture& log, const std::string& tag, int position) {
    // The " - " belongs to the prefix so that position 2 cannot match the line of position 20 or
    // 26.
    const std::string prefix = tag + std::to_string(position) + " - ";
    // The first matching record wins, so a capture should cover one level only; a second level
    // would log the same positions again.
    for (const auto& r : log.Records())
      if (r.text.rfind(prefix, 0) == 0) return std::stoi(r.text.substr(prefix.size()));
    // No ball has the number -1, so a missing line fails both an equality check with the drawn
    // ball and a check for at least 0.
    return -1;
  }
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Level start and the guaranteed-ball schedule
// ---------------------------------------------------------------------------------------------
TEST_F(LevelModelTest, InitLevelBuildsCardsPoolAndResetsTheLevel) {
  // Indexed by the value of the mode: 0, 1 and 2 give one, two and four cards.
  const int cardsByMode[3] = {1, 2, 4};
  for (int mode = 0; mode < 3; ++mode) {
    ASSERT_TRUE(model().InitLevel(static_cast<LevelMode>(mode)));
    EXPECT_EQ(model().cards.size(), static_cast<size_t>(cardsByMode[mode]));
    for (size_t k = 0; k < model().cards.size(); ++k) EXPECT_EQ(model().cards[k].serial, static_cast<int>(k));
    std::vector<int32_t> pool(75);
    std::iota(pool.begin(), pool.end(), 1);
    EXPECT_EQ(model().numberPool, pool);
    EXPECT_EQ(model().ballAmount, 30);
    EXPECT_EQ(model().ballTimes, 0);
    EXPECT_TRUE(model().matchs.empty());
    EXPECT_EQ(model().rewardType, RandomRewardType::Cash);
    EXPECT_EQ(model().rewardStar, 0);
    // Three draws and a partly filled bar leave the model dirty, so the next mode's checks show
    // that InitLevel resets a used level and not just a new one.
    for (int b = 0; b < 3; ++b) model().RandomBall();
    model().rewardStar = 2;
  }
}

TEST_F(LevelModelTest, WorkedExampleSchedulesOneLineOverTheSecurityPositions) {
  SetLevelRow(0, 1, 8, 1);  // A = 30 balls, S = 8, B = 1
  ASSERT_TRUE(model().InitLevel(LevelMode::CardByOne));
  // The positions advance by 3 from 2: 2 + 8 * 3 = 26 is the last, as 29 would pass the end of the
  // range at A - 3 = 27. That gives nine positions, one more than the eight asked for, and all
  // nine are kept.
  EXPECT_EQ(model().security, (std::vector<int32_t>{2, 5, 8, 11, 14, 17, 20, 23, 26}));
  std::set<int> scheduled;
  for (auto& [position, number] : model().securityBingo) scheduled.insert(position);
  // Within the nine positions the line's numbers take the indexes 0, 1, 3 and 6, so the gaps grow
  // by one each time: 2, 5, 11 and 20.
  EXPECT_EQ(scheduled, (std::set<int>{2, 5, 11, 20}));
  // The four numbers are one security line of the card, which the card no longer holds.
  const CardData& card = model().cards[0];
  // A card starts with five security lines; the scheduled one is taken off, which leaves four and
  // keeps it from being scheduled twice.
  ASSERT_EQ(card.security.size(), 4u);
  std::set<int32_t> numbers;
  for (auto& [position, number] : model().securityBingo) numbers.insert(number);
  // Cells are addressed as (column, row). The candidates are the middle column, the middle row,
  // both diagonals and the four corners. The centre (2, 2) is left out, so each has four numbers.
  // The line is picked at random, hence any of the five is accepted.
  const std::vector<std::set<int32_t>> lines = {
      {card.Cell(2, 0).number, card.Cell(2, 1).number, card.Cell(2, 3).number, card.Cell(2, 4).number},
      {card.Cell(0, 2).number, card.Cell(1, 2).number, card.Cell(3, 2).number, card.Cell(4, 2).number},
      {card.Cell(0, 0).number, card.Cell(1, 1).number, card.Cell(3, 3).number, card.Cell(4, 4).number},
      {card.Cell(0, 4).number, card.Cell(1, 3).number, card.Cell(3, 1).number, card.Cell(4, 0).number},
      {card.Cell(0, 0).number, card.Cell(0, 4).number, card.Cell(4, 0).number, card.Cell(4, 4).number}};
  EXPECT_NE(std::find(lines.begin(), lines.end(), numbers), lines.end());
  for (const auto& left : card.security) EXPECT_NE(AsSet(left), numbers);
}

TEST_F(LevelModelTest, WorkedExampleBallKindsByPosition) {
  SetLevelRow(0, 1, 8, 1);
  // One level may never draw a planned number early, so several levels are played to reach both
  // branches below.
  for (int trial = 0; trial < 20; ++trial) {
    ASSERT_TRUE(model().InitLevel(LevelMode::CardByOne));
    // A copy taken before the first draw, so the expectations do not depend on what drawing does
    // to the model's own map.
    const auto schedule = model().securityBingo;
    // A new capture for each level, since the same thirty positions are logged again in the next
    // one.
    engine::LogCapture log;
    std::vector<int32_t> drawn;
    for (int ball = 1; ball <= 30; ++ball) {
      // Must-hit balls carry a number still open on the (unfinished) card.
      const std::vector<int32_t> open = model().cards[0].matchs;
      // Read before the draw, like the open numbers: the draw takes its number off the card's
      // waiting list, and a later look would no longer find it there.
      const bool cardOpen = !model().cards[0].IsFinsh();
      model().RandomBall();
      const int32_t n = model().ballNumber;
      drawn.push_back(n);
      if (schedule.contains(ball)) {
        const int32_t planned = schedule.at(ball);
        // The ball just drawn is already the last element, so the search stops before it. If 42 is
        // planned for ball 11 but came from the pool at ball 4, the count is 1 and ball 11 has to
        // be a must-hit ball, because 42 cannot be drawn again.
        if (std::count(drawn.begin(), drawn.end() - 1, planned) == 0) {
          EXPECT_EQ(n, planned) << "ball " << ball << " is guaranteed";
          EXPECT_EQ(LoggedNumber(log, "保底球: ", ball), n);
        } else {
          EXPECT_EQ(LoggedNumber(log, "必中球: ", ball), n) << "drawn by chance before: a must-hit ball instead";
        }
        // The schedule entry is logged in both cases, even when its number was already gone and
        // another one was drawn.
        EXPECT_TRUE(log.Contains(fmt::format("进入保底： {}", planned)));
      } else if (ball == 8 || ball == 14 || ball == 17 || ball == 23 || ball == 26) {
        // These five are what remains of the nine security positions once 2, 5, 11 and 20 carry
        // planned numbers. The other 21 of the 30 balls come from the pool.
        EXPECT_EQ(LoggedNumber(log, "必中球: ", ball), n) << "ball " << ball;
        if (cardOpen) {
          EXPECT_NE(std::find(open.begin(), open.end(), n), open.end());
        }
      } else {
        EXPECT_EQ(LoggedNumber(log, "随机球: ", ball), n) << "ball " << ball << " comes from the pool";
      }
    }
    // Every guaranteed number has been drawn by ball 20.
    for (auto& [position, number] : schedule)
      EXPECT_NE(std::find(drawn.begin(), drawn.begin() + 20, number), drawn.begin() + 20);
    // Each kind of draw has to take its number out of the shared pool. Thirty different numbers
    // out of 75 leave the 45 checked below.
    EXPECT_EQ(AsSet(drawn).size(), 30u) << "no number is drawn twice";
    EXPECT_EQ(model().ballAmount, 0);
    EXPECT_EQ(model().numberPool.size(), 45u);
  }
}

TEST_F(LevelModelTest, TopUpTakesSparePositionsWhenTheSpacingGivesTooFew) {
  SetLevelRow(0, 1, 15, 1);  // spacing 23 / 15 = 1: positions 2, 4, ... 26 (13 of them)
  ASSERT_TRUE(model().InitLevel(LevelMode::CardByOne));
  // The spaced positions come first and the topped-up ones are appended, so the list is not sorted
  // as a whole; the checks rely on that split at index 13.
  const auto& security = model().security;
  ASSERT_EQ(security.size(), 15u);
  const std::vector<int32_t> spaced(security.begin(), security.begin() + 13);
  std::vector<int32_t> expected;
  for (int p = 2; p <= 26; p += 2) expected.push_back(p);
  EXPECT_EQ(spaced, expected);
  for (size_t k = 13; k < 15; ++k) {
    EXPECT_EQ(security[k] % 2, 1) << "topped up from the spare (odd) positions";
    EXPECT_GE(security[k], 3);
    EXPECT_LE(security[k], 27) << "the spare positions end at A - 3";
  }
  EXPECT_NE(security[13], security[14]);
  EXPECT_EQ(model().securityBingo.size(), 4u);
}

TEST_F(LevelModelTest, NoSecurityTargetMakesEveryPositionASecurityPosition) {
  SetLevelRow(0, 1, 0, 1);
  ASSERT_TRUE(model().InitLevel(LevelMode::CardByOne));
  // With 30 balls the range runs from 2 to 27, which makes 26 positions; the first ball and the
  // last three are never security positions.
  std::vector<int32_t> all(26);
  std::iota(all.begin(), all.end(), 2);
  EXPECT_EQ(model().security, all);
  EXPECT_EQ(model().securityBingo.size(), 4u);
}

TEST_F(LevelModelTest, NoGuaranteedLineSchedulesNothingAndDrawsMustHitBalls) {
  SetLevelRow(0, 1, 8, 0);
  ASSERT_TRUE(model().InitLevel(LevelMode::CardByOne));
  // The positions depend on the balls and the security target alone, so they are the same nine as
  // in the worked example. With no line to place, each of them draws a must-hit ball.
  EXPECT_EQ(model().security.size(), 9u);
  EXPECT_TRUE(model().securityBingo.empty());
  EXPECT_EQ(model().cards[0].security.size(), 5u) << "no security line was taken";
  engine::LogCapture log;
  for (int ball = 1; ball <= 30; ++ball) model().RandomBall();
  for (int position : model().security) EXPECT_GE(LoggedNumber(log, "必中球: ", position), 0) << position;
  EXPECT_FALSE(log.Contains("保底球"));
}

TEST_F(LevelModelTest, FiveGuaranteedLinesOnOneCardUseAllItsSecurityLines) {
  SetLevelRow(0, 1, 0, 5);  // 26 positions, chunk 5, gap 1
  ASSERT_TRUE(model().InitLevel(LevelMode::CardByOne));
  EXPECT_TRUE(model().cards[0].security.empty());
  // The map is keyed by position, so 5 lines of 4 numbers give 20 entries even where two lines
  // plan the same number. 26 positions in chunks of 5 leave the last one unused.
  EXPECT_EQ(model().securityBingo.size(), 20u);
  std::set<int32_t> numbers;
  for (auto& [position, number] : model().securityBingo) numbers.insert(number);
  const CardData& card = model().cards[0];
  // The corner line is not listed, because its four numbers are the ends of the two diagonals and
  // are in the set already.
  const std::set<int32_t> expected = {
      card.Cell(2, 0).number, card.Cell(2, 1).number, card.Cell(2, 3).number, card.Cell(2, 4).number,
      card.Cell(0, 2).number, card.Cell(1, 2).number, card.Cell(3, 2).number, card.Cell(4, 2).number,
      card.Cell(0, 0).number, card.Cell(1, 1).number, card.Cell(3, 3).number, card.Cell(4, 4).number,
      card.Cell(0, 4).number, card.Cell(1, 3).number, card.Cell(3, 1).number, card.Cell(4, 0).number};
  EXPECT_EQ(numbers.size(), 20u - 4u) << "the corners share their numbers with the diagonals";
  EXPECT_EQ(numbers, expected);
  // Each chunk of five positions starts with a guaranteed number: 2, 7, 12, 17, 22.
  for (int p : {2, 7, 12, 17, 22}) EXPECT_TRUE(model().securityBingo.contains(p)) << p;
}

TEST_F(LevelModelTest, TooFewPositionsLeaveTheLastLineIncomplete) {
  // Written before SetLevelRow, whose reload brings both table edits into effect together.
  auto sys = tables.Read("SystemConfig");
  sys["LevelBallAmount"]["Value"] = 10;  // positions 2 .. 7
  tables.Write("SystemConfig", sys);
  SetLevelRow(0, 1, 23, 2);  // spacing 1: 2, 3, ... 7 (six positions), chunk 3
  ASSERT_TRUE(model().InitLevel(LevelMode::CardByOne));
  EXPECT_EQ(model().security.size(), 6u);
  // Two lines need eight numbers, but six positions split in two give chunks of three. The fourth
  // number of each line is left unscheduled instead of spilling into the next chunk.
  EXPECT_EQ(model().securityBingo.size(), 6u) << "three numbers of each line fit in its chunk";
}

// ---------------------------------------------------------------------------------------------
// The draw: same-column guard and fallbacks
// ---------------------------------------------------------------------------------------------
TEST_F(LevelModelTest, ADrawnNumberStopsWaitingOnExactlyTheUnfinishedCardsCarryingIt) {
  ASSERT_TRUE(model().InitLevel(LevelMode::CardByFour));
  // The third card is finished from the start: its waiting numbers stay as they are.
  model().cards[2].record.assign(CardData::kFinishLines, BingoLine{});
  // A hand-kept mirror of the waiting lists. Each ball is erased from the mirrors of the
  // unfinished cards, and the model must then agree card by card, which also catches a number
  // removed where it should have stayed.
  std::vector<std::vector<int32_t>> waiting;
  for (const CardData& card : model().cards) waiting.push_back(card.matchs);
  int carried = 0;
  for (int ball = 0; ball < 30; ++ball) {
    model().RandomBall();
    const int32_t n = model().ballNumber;
    for (size_t k = 0; k < waiting.size(); ++k) {
      if (k != 2 && std::erase(waiting[k], n) > 0) ++carried;
      EXPECT_EQ(model().cards[k].matchs, waiting[k]) << "card " << k << " after ball " << ball << " (" << n << ")";
    }
    EXPECT_EQ(std::count(model().numberPool.begin(), model().numberPool.end(), n), 0);
  }
  // Without hits the comparison above would pass with nothing ever removed.
  EXPECT_GT(carried, 10) << "the balls hit the cards at all";
}

TEST_F(LevelModelTest, AfterTwoBallsOfOneColumnTheNextIsNotOfItUnlessGuaranteed) {
  int guarded = 0;
  for (int level = 0; level < 150; ++level) {
    ASSERT_TRUE(model().InitLevel(LevelMode::CardByFour));
    const auto schedule = model().securityBingo;
    for (int ball = 1; ball <= 30; ++ball) {
      const auto& m = model().matchs;
      // Computed before the draw, because the new ball joins the same list. After 3 and 7, both of
      // column B, the third ball may not be a B. With fewer than two balls there is no guard, and
      // the default column in the next line goes unused.
      const bool same = m.size() >= 2 && model().getBallType(m[m.size() - 1]) == model().getBallType(m[m.size() - 2]);
      const AlphabetType last = m.empty() ? AlphabetType::B : model().getBallType(m.back());
      model().RandomBall();
      // The position alone is not enough: when its planned number is already gone, a must-hit ball
      // replaces it, and that one has to respect the guard.
      const bool guaranteed = schedule.contains(ball) && schedule.at(ball) == model().ballNumber;
      if (same && !guaranteed) {
        ++guarded;
        EXPECT_NE(model().ballType, last) << "level " << level << " ball " << ball;
      }
    }
  }
  EXPECT_GT(guarded, 100) << "the guard was exercised";
}

TEST_F(LevelModelTest, MustHitWithNothingOpenFallsBackToThePool) {
  ASSERT_TRUE(model().InitLevel(LevelMode::CardByOne));
  // The number of recorded lines finishes the card, so three made-up lines of one number each will
  // do.
  model().cards[0].record = {{1}, {2}, {3}};  // finished: nothing is open for a must-hit ball
  // Only the log line needs this: calling the draw method directly skips RandomBall, so the
  // position is set by hand.
  model().ballTimes = 8;
  engine::LogCapture log;
  // The flag switches the column guard on and the second argument names the guarded column, which
  // has no effect while the flag is false.
  const int n = model().getNumberByCorrect(false, AlphabetType::B);
  EXPECT_GE(n, 1);
  EXPECT_LE(n, 75);
  EXPECT_TRUE(log.Contains(fmt::format("随机球: 8 - {}", n)));
  EXPECT_EQ(std::count(model().numberPool.begin(), model().numberPool.end(), n), 0);
}

TEST_F(LevelModelTest, MustHitWhoseOpenNumbersAreAllOfTheGuardedColumnFallsBackToThePool) {
  ASSERT_TRUE(model().InitLevel(LevelMode::CardByOne));
  CardData& card = model().cards[0];
  // Column 0 holds the B numbers, so the guard rules out both open ones. Falling back must not
  // drop the guard, or the pool could still deliver a B.
  card.matchs = {card.Cell(0, 0).number, card.Cell(0, 1).number};  // only B numbers open
  const int n = model().getNumberByCorrect(true, AlphabetType::B);
  EXPECT_NE(model().getBallType(n), AlphabetType::B) << "the pool, still without the guarded column";
}

TEST_F(LevelModelTest, PoolOfOnlyTheGuardedColumnDrawsFromIt) {
  ASSERT_TRUE(model().InitLevel(LevelMode::CardByOne));
  model().numberPool = {3, 7, 11};
  // Here the guard gives way: a guarded draw from a pool without other columns still returns a
  // number and removes it, so three numbers become two. Only an empty pool gives -1.
  const int n = model().getNumberByNumberPool(true, AlphabetType::B);
  EXPECT_TRUE(n == 3 || n == 7 || n == 11) << n;
  EXPECT_EQ(model().numberPool.size(), 2u);
  model().numberPool.clear();
  EXPECT_EQ(model().getNumberByNumberPool(false, AlphabetType::B), -1);
}

TEST_F(LevelModelTest, PoolDrawNeverTakesTheLastElementOfItsShuffle) {
  // With two numbers left the index is drawn in [0, 1): the first of the shuffled pair, which
  // is always the second of the pool (the shuffle moves the first element to the end).
  ASSERT_TRUE(model().InitLevel(LevelMode::CardByOne));
  // The pool is refilled each time because a draw removes its number. If both numbers were equally
  // likely, 41 would come up twenty times in a row about once in a million runs.
  for (int trial = 0; trial < 20; ++trial) {
    model().numberPool = {40, 41};
    EXPECT_EQ(model().getNumberByNumberPool(false, AlphabetType::B), 41);
  }
}

// ---------------------------------------------------------------------------------------------
// The reward bar and its drops
// ---------------------------------------------------------------------------------------------
TEST_F(LevelModelTest, RewardBarCyclesThroughTheDropKinds) {
  ASSERT_TRUE(model().InitLevel(LevelMode::CardByFour));
  auto& drops = Capture<RewardDrop>(EventID::EVENT_REFRESH_RANDOM_REWARD);
  // The event also goes out for plain progress, without a drop as payload. Capture keeps the
  // drops, Watch counts every send.
  std::vector<double>& refreshes = Watch(EventID::EVENT_REFRESH_RANDOM_REWARD);
  const RandomRewardType expected[5] = {RandomRewardType::Cash, RandomRewardType::Coin, RandomRewardType::Star,
                                        RandomRewardType::ScratchCard, RandomRewardType::Cash};
  // A star drop marks its cells instead of putting a reward on them, so its entry here is unused.
  // The fifth drop shows the cycle starting again after the fourth.
  const CellRewardType onCell[5] = {CellRewardType::Cash, CellRewardType::Coin, CellRewardType::None,
                                    CellRewardType::ScratchCard, CellRewardType::Cash};
  for (int d = 0; d < 5; ++d) {
    EXPECT_EQ(model().rewardType, expected[d]);
    model().AddRandomRewardProgress();
    model().AddRandomRewardProgress();
    EXPECT_EQ(model().rewardStar, 2);
    EXPECT_EQ(drops.size(), static_cast<size_t>(d));
    // The third star fills the bar: the drop goes out and the count returns to 0 within the same
    // call.
    model().AddRandomRewardProgress();
    EXPECT_EQ(model().rewardStar, 0);
    ASSERT_EQ(drops.size(), static_cast<size_t>(d + 1));
    const RewardDrop& drop = drops.back();
    ASSERT_EQ(drop.size(), 4u);
    // Scratch cards land on two cells of each card, the other kinds on three.
    const size_t perCard = expected[d] == RandomRewardType::ScratchCard ? 2u : 3u;
    for (size_t k = 0; k < drop.size(); ++k) {
      const auto& cells = drop[k];
      EXPECT_EQ(cells.size(), perCard);
      for (const int32_t number : cells) {
        const CellData* cell = model().cards[k].FindCell(number);
        ASSERT_NE(cell, nullptr) << number;
        if (expected[d] == RandomRewardType::Star)
          EXPECT_EQ(cell->state, CellState::Star);
        else
          EXPECT_EQ(cell->rewardType, onCell[d]);
      }
    }
  }
  // Three sends for each of the five rounds: two for progress and one for the drop. The filling
  // step sends no separate progress refresh.
  EXPECT_EQ(refreshes.size(), 15u) << "progress refreshes and the five drops";
}

TEST_F(LevelModelTest, AuditModeNeverDropsScratchCards) {
  host.audit = true;
  ASSERT_TRUE(model().InitLevel(LevelMode::CardByTow));
  auto& drops = Capture<RewardDrop>(EventID::EVENT_REFRESH_RANDOM_REWARD);
  std::vector<RandomRewardType> kinds;
  for (int d = 0; d < 8; ++d) {
    // Noted before the bar fills, since filling it moves the type on to the next drop.
    kinds.push_back(model().rewardType);
    for (int k = 0; k < 3; ++k) model().AddRandomRewardProgress();
  }
  EXPECT_EQ(kinds,
            (std::vector<RandomRewardType>{RandomRewardType::Cash, RandomRewardType::Coin, RandomRewardType::Star,
                                           RandomRewardType::Cash, RandomRewardType::Coin, RandomRewardType::Star,
                                           RandomRewardType::Cash, RandomRewardType::Coin}));
  for (const auto& drop : drops)
    for (size_t k = 0; k < drop.size(); ++k)
      for (const int32_t number : drop[k]) {
        const CellData* cell = model().cards[k].FindCell(number);
        ASSERT_NE(cell, nullptr) << number;
        EXPECT_NE(cell->rewardType, CellRewardType::ScratchCard);
      }
  // Switched on while a scratch-card drop was next: that drop is cash.
  host.audit = false;
  ASSERT_TRUE(model().InitLevel(LevelMode::CardByOne));
  // Audit mode is off while the level starts and the type is set by hand, so the switch happens
  // with the scratch-card drop already waiting. The cycle then continues from cash, which makes
  // coins the next kind.
  model().rewardType = RandomRewardType::ScratchCard;
  host.audit = true;
  for (int k = 0; k < 3; ++k) model().AddRandomRewardProgress();
  for (const int32_t number : drops.back()[0]) {
    const CellData* cell = model().cards[0].FindCell(number);
    ASSERT_NE(cell, nullptr) << number;
    EXPECT_EQ(cell->rewardType, CellRewardType::Cash);
  }
  EXPECT_EQ(model().rewardType, RandomRewardType::Coin);
}

TEST_F(LevelModelTest, FinishedCardsGetNoDropAndAllFinishedSendsNothing) {
  ASSERT_TRUE(model().InitLevel(LevelMode::CardByTow));
  auto& drops = Capture<RewardDrop>(EventID::EVENT_REFRESH_RANDOM_REWARD);
  model().cards[0].record = {{1}, {2}, {3}};
  model().RandomReward(RandomRewardType::Coin);
  ASSERT_EQ(drops.size(), 1u);
  // A finished card keeps an empty entry, so the index into the drop is still the card's serial.
  // Once no card is left to receive anything, no event is sent.
  EXPECT_TRUE(drops[0][0].empty());
  EXPECT_EQ(drops[0][1].size(), 3u);
  model().cards[1].record = {{1}, {2}, {3}};
  model().RandomReward(RandomRewardType::Coin);
  EXPECT_EQ(drops.size(), 1u);
}

TEST_F(LevelModelTest, StarDropCompletingLinesPausesAndSendsThemAfterOneSecond) {
  StartLevel(LevelMode::CardByOne);
  auto& bingos = Capture<BingoLines>(EventID::EVENT_BINGO);
  CardData& card = model().cards[0];
  for (auto& column : card.cells)
    for (CellData& cell : column) {
      cell.rewardType = CellRewardType::None;
      cell.state = CellState::Star;
    }
  // Two lines are counted already (column 0 and row 1); only (1, 0) and (3, 4) are left open.
  EXPECT_EQ(card.CheckBinGo(card.Cell(0, 1)).size(), 2u);
  ASSERT_EQ(card.record.size(), 2u);
  card.Cell(1, 0).state = CellState::Normal;
  card.Cell(3, 4).state = CellState::Normal;

  model().RandomReward(RandomRewardType::Star);
  EXPECT_TRUE(ctrl->isPause);
  // One animation is counted for the card, although the star completes two lines.
  EXPECT_EQ(ctrl->bingoAnimationTimes, 1);
  EXPECT_TRUE(bingos.empty());
  // 0.9 and then 1.1 seconds in total enclose the one-second delay without depending on an exact
  // frame.
  RunFor(0.9);
  EXPECT_TRUE(bingos.empty());
  RunFor(0.2);
  ASSERT_EQ(bingos.size(), 1u);
  ASSERT_TRUE(bingos[0].contains(0));
  const auto& lines = bingos[0].at(0);
  // The first star completes its column and row (the third and fourth lines): the card is
  // finished and the second star is not examined.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(card.record.size(), 4u);
  // Two lines completed by the same star cross in that star's cell. Either open cell may have been
  // filled first, so both are accepted.
  int shared = -1;
  for (int n : lines[0])
    if (std::find(lines[1].begin(), lines[1].end(), n) != lines[1].end()) shared = n;
  EXPECT_TRUE(shared == card.Cell(1, 0).number || shared == card.Cell(3, 4).number);
}

// ---------------------------------------------------------------------------------------------
// Persistence
// ---------------------------------------------------------------------------------------------
TEST_F(LevelModelTest, CountersAreSavedAtOnceUnlessTheModelIsKeptInMemory) {
  model().SetStartTimes(4);
  model().SetFinishTimes(3);
  model().SetPassTotal(3);
  // The whole text is compared, so the order of the keys and the zeros of counters never set are
  // part of the stored format.
  EXPECT_EQ(engine::Preferences::GetString("LevelModel"),
            R"({"pass":3,"bingoTimes":0,"cashReceive":0,"startTimes":4,"finishTimes":3})");
  engine::Preferences::DeleteAll();
  {
    // The scope has to exist before the controller is built, because models created while it lives
    // are the ones kept in memory.
    LevelModel::InMemoryScope inMemory;
    LevelCtrl simulated;
    simulated.model().SetStartTimes(9);
    simulated.model().SetCashReceive(2);
    EXPECT_EQ(simulated.model().startTimes(), 9);
    EXPECT_EQ(simulated.model().cashReceive(), 2);
  }
  EXPECT_FALSE(engine::Preferences::HasKey("LevelModel")) << "an in-memory model writes nothing";
  // Building the controller is enough to write the key; no counter has to be set.
  LevelCtrl stored;
  EXPECT_TRUE(engine::Preferences::HasKey("LevelModel")) << "outside the scope models are stored again";
}
