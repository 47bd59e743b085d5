// Bingo cards: generation (ranges, distinct numbers, free centre, waiting numbers, initial
// rewards), security lines, reward drops and line detection.
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/bingo/CardData.h"
#include "tests/game/common/config/TableFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

// Builds cards from the loaded tables and compares them with expectations worked out cell by cell,
// addressing cells as (column, row) from 0 to 4. The line tests set cell states by hand and then
// call CheckBinGo for one cell, which reports the full lines through that cell that are not yet in
// the card's record. The reward and lookup tests follow matchs, the numbers still waiting, which
// shrinks when a star falls or UpdateMatchs is called. The last test stands outside the fixture
// and passes its own table to the card.
class CardTest : public ::testing::Test {
 protected:
  // A fatal failure here makes gtest skip the test body, so no test goes on with tables that did
  // not load. The fixed seed repeats the same random draws on every run.
  void SetUp() override {
    ASSERT_TRUE(tables.Load());
    engine::Random::Shared().Seed(1234);
  }
  const CardConfig& config() const { return ConfigManager::Instance().cardConfig(); }

  // Marks the listed (column, row) cells, without line checks.
  static void Mark(CardData& card, std::initializer_list<std::pair<int, int>> at) {
    // Changes the state and nothing else: the number stays in matchs and no line enters the
    // record. A test can therefore hold a full line that the card has not noticed yet.
    for (auto [c, r] : at) card.Cell(c, r).state = CellState::Star;
  }
  // The numbers of (column, row) cells in the given order.
  static BingoLine Numbers(const CardData& card, std::initializer_list<std::pair<int, int>> at) {
    // The order given is kept, because the tests compare ordered lists: {0, 0}, {0, 4} is a
    // different expectation from {0, 4}, {0, 0}.
    BingoLine out;
    for (auto [c, r] : at) out.push_back(card.Cell(c, r).number);
    return out;
  }

  TableFixture tables;
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Generation
// ---------------------------------------------------------------------------------------------
TEST_F(CardTest, GenerationHoldsTheCardRulesOverManyCards) {
  // Collects column B over all the cards. 400 cards with five B numbers each make 2000 draws over
  // 14 candidates, about 143 for each, so a missing number at the end means a rule and not bad
  // luck.
  std::set<int> seenInB;
  for (int n = 0; n < 400; ++n) {
    CardData card(n % 4);
    ASSERT_TRUE(card.IsValid());
    EXPECT_EQ(card.serial, n % 4);
    std::set<int> numbers;
    // Filled with the column as the outer loop and the row as the inner one. The comparison with
    // matchs is ordered, so swapping the loops would break it.
    std::vector<int> expectedMatchs;
    int coins = 0, cash = 0;
    for (int c = 0; c < 5; ++c) {
      const auto& range = config().GetConfig(static_cast<AlphabetType>(c));
      for (int r = 0; r < 5; ++r) {
        const CellData& cell = card.Cell(c, r);
        EXPECT_GE(cell.number, range.MinNumber);
        EXPECT_LE(cell.number, range.MaxNumber);
        // Stricter than the range check above. With B running from 1 to 15, the numbers that can
        // turn up are 2 to 15, which gives the count of 14 expected after the loop.
        EXPECT_GT(cell.number, range.MinNumber) << "the lowest number of a column of more than five never occurs";
        EXPECT_EQ(ToInt(cell.alphabetType), c);
        EXPECT_EQ(cell.index, r);
        numbers.insert(cell.number);
        if (c == 0) seenInB.insert(cell.number);
        // The free centre starts out marked, so it carries no reward and its number never waits:
        // 25 cells less one leave 24 in matchs.
        const bool centre = c == 2 && r == 2;
        EXPECT_EQ(cell.state, centre ? CellState::Star : CellState::Normal);
        if (!centre) expectedMatchs.push_back(cell.number);
        if (cell.rewardType == CellRewardType::Coin) ++coins;
        if (cell.rewardType == CellRewardType::Cash) ++cash;
        if (cell.rewardType != CellRewardType::None) {
          EXPECT_FALSE(centre);
          // Columns 0 to 3 and rows 0 to 3 make 16 cells; without the centre, 15 remain to hold
          // the two coins and two cash rewards.
          EXPECT_LT(c, 4) << "no initial reward in column O";
          EXPECT_LT(r, 4) << "no initial reward in row 4";
        }
      }
    }
    EXPECT_EQ(numbers.size(), 25u) << "numbers on a card are distinct";
    EXPECT_EQ(card.matchs, expectedMatchs) << "waiting numbers: the 24 non-centre cells, column by column";
    EXPECT_EQ(coins, 2);
    EXPECT_EQ(cash, 2);
    EXPECT_TRUE(card.record.empty());
    EXPECT_EQ(card.security.size(), 5u);
  }
  EXPECT_EQ(seenInB.count(1), 0u);
  EXPECT_EQ(seenInB.size(), 14u) << "every other B number occurs";
}

TEST_F(CardTest, SameSeedSameCard) {
  engine::Random::Shared().Seed(77);
  CardData a(0);
  // Building the first card used up random draws. Seeding again returns the generator to the same
  // starting point, without which the second card would continue the stream.
  engine::Random::Shared().Seed(77);
  CardData b(0);
  for (int c = 0; c < 5; ++c)
    for (int r = 0; r < 5; ++r) {
      EXPECT_EQ(a.Cell(c, r).number, b.Cell(c, r).number);
      EXPECT_EQ(a.Cell(c, r).rewardType, b.Cell(c, r).rewardType);
    }
}

TEST_F(CardTest, ColumnOfExactlyFiveNumbersUsesThemAll) {
  auto json = tables.Read("CardConfig");
  json["1"]["MaxNumber"] = 20;  // I: 16 .. 20
  tables.Write("CardConfig", json);
  // SetUp has already loaded the unedited table, so the new range reaches the card only after the
  // write and this second load.
  ASSERT_TRUE(tables.Load());
  CardData card(0);
  std::set<int> column;
  for (int r = 0; r < 5; ++r) column.insert(card.Cell(1, r).number);
  EXPECT_EQ(column, (std::set<int>{16, 17, 18, 19, 20}));
  // Five candidates fill the five rows, so the last place is row 4 and 16 is still dealt. In a
  // column of fifteen the last place lies beyond the rows, which is why the generation test never
  // meets the lowest number.
  EXPECT_EQ(card.Cell(1, 4).number, 16) << "the shuffle moves the first candidate to the end";
}

// ---------------------------------------------------------------------------------------------
// Security lines
// ---------------------------------------------------------------------------------------------
TEST_F(CardTest, SecurityLinesCompleteALineWithTheCentre) {
  CardData card(0);
  ASSERT_EQ(card.security.size(), 5u);
  // (2, 2) is left out of these lists: the centre is already marked, so four numbers finish a line
  // of five. The corners sit at index 4, a position the next test relies on.
  EXPECT_EQ(card.security[0], Numbers(card, {{2, 0}, {2, 1}, {2, 3}, {2, 4}}));
  EXPECT_EQ(card.security[1], Numbers(card, {{0, 2}, {1, 2}, {3, 2}, {4, 2}}));
  EXPECT_EQ(card.security[2], Numbers(card, {{0, 0}, {1, 1}, {3, 3}, {4, 4}}));
  EXPECT_EQ(card.security[3], Numbers(card, {{0, 4}, {1, 3}, {3, 1}, {4, 0}}));
  EXPECT_EQ(card.security[4], Numbers(card, {{0, 0}, {0, 4}, {4, 0}, {4, 4}}));
}

TEST_F(CardTest, GetSecurityHandsOutEachLineOnceAndTheCornersLast) {
  // A single card could hand out the corners last by luck, so the rule is tried on fifty.
  for (int trial = 0; trial < 50; ++trial) {
    CardData card(0);
    const auto corners = card.security[4];
    // Copied before the first GetSecurity call, so the comparison does not depend on what the
    // calls do to card.security.
    std::vector<std::vector<int32_t>> all = card.security;
    std::vector<std::vector<int32_t>> handed;
    for (int k = 0; k < 5; ++k) handed.push_back(card.GetSecurity());
    EXPECT_EQ(handed.back(), corners) << "the corner list is handed out only when it is the last one";
    // The order of the first four lines is left open. Sorting both lists compares them as a whole,
    // and a line handed out twice or left out would still show.
    std::sort(all.begin(), all.end());
    std::sort(handed.begin(), handed.end());
    EXPECT_EQ(handed, all);
    // Capturing starts after the five good calls, so the message has to come from the sixth.
    engine::LogCapture log;
    EXPECT_TRUE(card.GetSecurity().empty());
    EXPECT_TRUE(log.Contains("no security line left"));
  }
}

TEST_F(CardTest, MarkingASecurityLineCompletesALine) {
  for (int which = 0; which < 5; ++which) {
    CardData card(0);
    const auto line = card.security[static_cast<size_t>(which)];
    // Gathers the results of the checks after all four marks, so a line reported too early or
    // twice would push the total past one. For the corners list both diagonals stay open, as (1,
    // 1) and (1, 3) are unmarked, and the five star alone is found.
    std::vector<BingoLine> found;
    for (int32_t n : line) {
      CellData* cell = card.FindCell(n);
      ASSERT_NE(cell, nullptr);
      cell->state = CellState::Star;
      auto lines = card.CheckBinGo(*cell);
      found.insert(found.end(), lines.begin(), lines.end());
    }
    ASSERT_EQ(found.size(), 1u) << "security line " << which;
    // Tested by membership and not equality, because the found line also holds the centre number
    // that the security list leaves out.
    for (int32_t n : line) EXPECT_NE(std::find(found[0].begin(), found[0].end(), n), found[0].end());
  }
}

// ---------------------------------------------------------------------------------------------
// Line detection
// ---------------------------------------------------------------------------------------------
TEST_F(CardTest, OneMarkCompletesSeveralLinesInFixedOrder) {
  CardData card(0);
  // Everything of column 0, row 0, the main diagonal and the corners except (0, 0).
  Mark(card, {{0, 1}, {0, 2}, {0, 3}, {0, 4}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {1, 1}, {3, 3}, {4, 4}});
  // (0, 0) is the last open cell of all four lines prepared above, so this one mark finishes them
  // together.
  CellData& corner = card.Cell(0, 0);
  corner.state = CellState::Star;
  const auto lines = card.CheckBinGo(corner);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], Numbers(card, {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}})) << "column first, top to bottom";
  EXPECT_EQ(lines[1], Numbers(card, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}})) << "then the row, left to right";
  EXPECT_EQ(lines[2], Numbers(card, {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}})) << "then the main diagonal";
  EXPECT_EQ(lines[3], Numbers(card, {{0, 0}, {0, 4}, {4, 0}, {4, 4}, {2, 2}})) << "then the five star, centre last";
  EXPECT_EQ(card.record, lines);
  EXPECT_TRUE(card.IsFinsh());
  EXPECT_TRUE(card.CheckBinGo(corner).empty()) << "lines are counted once";
}

TEST_F(CardTest, OtherDiagonalRunsFromBottomLeft) {
  CardData card(0);
  Mark(card, {{0, 4}, {1, 3}, {3, 1}});
  // The check enters from the top right end, yet the line is expected to start at (0, 4): its
  // order belongs to the line and not to the cell marked last. The centre appears in it without
  // being marked here.
  CellData& last = card.Cell(4, 0);
  last.state = CellState::Star;
  const auto lines = card.CheckBinGo(last);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], Numbers(card, {{0, 4}, {1, 3}, {2, 2}, {3, 1}, {4, 0}}));
}

TEST_F(CardTest, DiagonalsAndFiveStarCountOnlyThroughTheirCells) {
  CardData card(0);
  // Main diagonal and all four corners are complete, but never checked through their cells.
  Mark(card, {{0, 0}, {1, 1}, {3, 3}, {4, 4}, {0, 4}, {4, 0}});
  // (1, 0) is on neither; marking it completes nothing of its own.
  CellData& off = card.Cell(1, 0);
  off.state = CellState::Star;
  // Column 1 now has two marks and row 0 has three, so neither is full. The finished diagonal and
  // corners go unreported because (1, 0) lies on neither.
  EXPECT_TRUE(card.CheckBinGo(off).empty());
  // The centre lies on both diagonals and the five star: a check through it finds them.
  const auto lines = card.CheckBinGo(card.Cell(2, 2));
  // Two and not three: the other diagonal also runs through the centre, but (1, 3) and (3, 1) are
  // still open.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], Numbers(card, {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}}));
  EXPECT_EQ(lines[1], Numbers(card, {{0, 0}, {0, 4}, {4, 0}, {4, 4}, {2, 2}}));
}

TEST_F(CardTest, TwoCellsOfOneLineMarkedInOneStepCountItOnce) {
  CardData card(0);
  Mark(card, {{3, 0}, {3, 1}, {3, 2}});
  CellData& a = card.Cell(3, 3);
  CellData& b = card.Cell(3, 4);
  // Both states are set before the first check, so each check sees a full column 3. Only the
  // record keeps the second one from counting it again.
  a.state = CellState::Star;
  b.state = CellState::Star;
  EXPECT_EQ(card.CheckBinGo(a).size(), 1u);
  EXPECT_TRUE(card.CheckBinGo(b).empty()) << "the second cell's check finds the line in the record";
  EXPECT_EQ(card.record.size(), 1u);
}

TEST_F(CardTest, FinishedFromTheThirdLine) {
  CardData card(0);
  Mark(card, {{0, 0}, {0, 1}, {0, 3}, {0, 4}});
  EXPECT_EQ(card.CheckBinGo(card.Cell(0, 0)).size(), 0u) << "(0, 2) is still open";
  card.Cell(0, 2).state = CellState::Star;
  EXPECT_EQ(card.CheckBinGo(card.Cell(0, 2)).size(), 1u);
  EXPECT_FALSE(card.IsFinsh());
  Mark(card, {{1, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}});
  EXPECT_EQ(card.CheckBinGo(card.Cell(1, 4)).size(), 1u);
  EXPECT_FALSE(card.IsFinsh());
  // The row crosses both finished columns, so (0, 2), (1, 2) and the centre are marked already and
  // just (3, 2) and (4, 2) are new. That gives the third line without completing another by
  // accident.
  Mark(card, {{1, 2}, {3, 2}, {4, 2}});
  EXPECT_EQ(card.CheckBinGo(card.Cell(4, 2)).size(), 1u) << "the middle row";
  EXPECT_TRUE(card.IsFinsh());
}

TEST_F(CardTest, FinishStateCountsAsMarked) {
  CardData card(0);
  Mark(card, {{4, 0}, {4, 1}, {4, 2}, {4, 3}});
  // The checked cell itself is in Finish while the other four are in Star, so the line is found
  // only if both states count.
  card.Cell(4, 4).state = CellState::Finish;
  EXPECT_EQ(card.CheckBinGo(card.Cell(4, 4)).size(), 1u);
}

// ---------------------------------------------------------------------------------------------
// Reward drops and lookups
// ---------------------------------------------------------------------------------------------
TEST_F(CardTest, RewardDropPicksFreeUnrewardedCells) {
  CardData card(0);
  const auto changed = card.SetRandomReward(RandomRewardType::ScratchCard, 3);
  ASSERT_EQ(changed.size(), 3u);
  for (CellData* cell : changed) {
    EXPECT_EQ(cell->rewardType, CellRewardType::ScratchCard);
    EXPECT_EQ(cell->state, CellState::Normal);
    // Compared by address: a copy would hold the same values, but a change made through it would
    // not reach the card.
    EXPECT_EQ(&card.Cell(ToInt(cell->alphabetType), cell->index), cell) << "the card's own cells are returned";
  }
  const auto stars = card.SetRandomReward(RandomRewardType::Star, 2);
  ASSERT_EQ(stars.size(), 2u);
  for (CellData* cell : stars) {
    EXPECT_EQ(cell->state, CellState::Star);
    EXPECT_EQ(cell->rewardType, CellRewardType::None) << "stars fall on unrewarded cells";
    EXPECT_EQ(std::count(card.matchs.begin(), card.matchs.end(), cell->number), 0);
  }
  // 24 numbers wait at first. The three scratch cards leave their cells waiting, while the two
  // stars mark theirs and take the numbers out, which leaves 22.
  EXPECT_EQ(card.matchs.size(), 22u);
}

TEST_F(CardTest, RewardDropReturnsOnlyWhatIsFree) {
  CardData card(0);
  // 24 non-centre cells, 4 rewarded: 20 free. Drop 18 coins, then ask for 3 more.
  EXPECT_EQ(card.SetRandomReward(RandomRewardType::Coin, 18).size(), 18u);
  // 20 free cells less 18 leave two, so a request for three returns two. After that even a star
  // finds no cell, since a rewarded cell is not drawn again.
  const auto rest = card.SetRandomReward(RandomRewardType::Cash, 3);
  EXPECT_EQ(rest.size(), 2u);
  EXPECT_TRUE(card.SetRandomReward(RandomRewardType::Star, 3).empty());
}

TEST_F(CardTest, GetCellFindsOnlyWaitingNumbers) {
  CardData card(0);
  const int n = card.Cell(3, 1).number;
  EXPECT_EQ(card.GetCell(n), &card.Cell(3, 1));
  EXPECT_EQ(card.GetCell(card.Cell(2, 2).number), nullptr) << "the centre never waits";
  card.UpdateMatchs(n);
  EXPECT_EQ(card.GetCell(n), nullptr);
  card.UpdateMatchs(n);  // a second removal changes nothing
  EXPECT_EQ(card.matchs.size(), 23u);
  // The column of a number is still known after it has stopped waiting, unlike its cell through
  // GetCell; column 3 is G.
  EXPECT_EQ(card.getBallType(n), AlphabetType::G);
}

TEST(CardBuild, ColumnWithTooFewNumbersCannotBeBuilt) {
  nlohmann::ordered_json json;
  // Gives each column fifteen numbers: 1 to 15 for column 0, up to 61 to 75 for column 4.
  for (int c = 0; c < 5; ++c) json[std::to_string(c)] = {{"MinNumber", c * 15 + 1}, {"MaxNumber", c * 15 + 15}};
  auto config = CardConfig::Parse(json);
  ASSERT_TRUE(config);
  CardData ok(0, *config);
  EXPECT_TRUE(ok.IsValid());
  // A table that skipped its checks (default ranges) gives no card, and says so.
  CardConfig empty;
  engine::LogCapture log;
  // The constructor reports the failure through the log and IsValid, so a caller has to ask
  // IsValid before using the cells.
  CardData bad(0, empty);
  EXPECT_FALSE(bad.IsValid());
  EXPECT_TRUE(log.Contains("cannot be built"));
}
