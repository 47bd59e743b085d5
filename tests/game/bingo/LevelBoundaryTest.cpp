// The boundary between the level's model and its controller: the model finds lines and asks
// for the audit switch but keeps no timer and knows no controller; the controller's events
// carry what the view shows (the drawn ball, the share of the ball's time left).
#include "game/common/Constant.h"

#include "LevelFixture.h"
#include <gtest/gtest.h>

namespace {

class LevelBoundaryTest : public LevelTest {};

// Fills a card so that marking (0, 0) completes column 0 and row 0.
void LeaveOneCellToALine(CardData& card) {
  for (int c = 0; c < CardData::kColumns; ++c) card.Cell(c, 0).state = CellState::Star;
  for (int r = 0; r < CardData::kRows; ++r) card.Cell(0, r).state = CellState::Star;
  card.Cell(0, 0).state = CellState::Normal;
}

TEST_F(LevelBoundaryTest, AModelAloneReportsLinesAtOnceAndSchedulesNothing) {
  LevelModel::InMemoryScope memory;
  LevelModel alone;
  ASSERT_TRUE(alone.InitLevel(LevelMode::CardByOne));
  auto& shown = Capture<BingoLines>(EventID::EVENT_BINGO);
  std::vector<BingoLines> found;
  engine::Connection c = alone.bingoFound.Connect([&](const BingoLines& lines) { found.push_back(lines); });

  CardData& card = alone.cards[0];
  LeaveOneCellToALine(card);
  card.Cell(0, 0).state = CellState::Star;
  alone.CheckCardBingo(0, card.Cell(0, 0));
  ASSERT_EQ(found.size(), 1u);
  ASSERT_TRUE(found[0].contains(0));
  EXPECT_EQ(found[0].at(0).size(), 2u);
  RunFor(2);
  EXPECT_TRUE(shown.empty()) << "showing the lines is the controller's business";
  EXPECT_FALSE(app.NextDue().has_value()) << "the model left no countdown behind";
}

TEST_F(LevelBoundaryTest, TheModelAsksForTheAuditSwitchAtEachDrop) {
  LevelModel::InMemoryScope memory;
  LevelModel alone;
  ASSERT_TRUE(alone.InitLevel(LevelMode::CardByOne));
  int asked = 0;
  alone.auditMode = [&] {
    ++asked;
    return true;
  };
  alone.rewardType = RandomRewardType::ScratchCard;
  for (int k = 0; k < Constant::RandomRewardStar; ++k) alone.AddRandomRewardProgress();
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(alone.rewardType, RandomRewardType::Coin) << "audit mode turned the scratch-card drop into cash";
}

TEST_F(LevelBoundaryTest, TheControllerPausesShowsAfterOneSecondAndForgetsAnEarlierLevel) {
  StartLevel(LevelMode::CardByOne);
  auto& shown = Capture<BingoLines>(EventID::EVENT_BINGO);
  LeaveOneCellToALine(model().cards[0]);
  model().cards[0].Cell(0, 0).state = CellState::Star;
  model().CheckCardBingo(0, model().cards[0].Cell(0, 0));
  EXPECT_TRUE(ctrl->isPause);
  ASSERT_EQ(ctrl->PendingBingoTimers().size(), 1u);
  RunFor(1.1);
  EXPECT_EQ(shown.size(), 1u);
  EXPECT_TRUE(ctrl->PendingBingoTimers().empty());

  // Lines found just before the level is left are never shown in the next one.
  CardData& card = model().cards[0];
  for (int r = 0; r < CardData::kRows; ++r) card.Cell(4, r).state = CellState::Star;
  model().CheckCardBingo(0, card.Cell(4, 2));
  ASSERT_EQ(ctrl->PendingBingoTimers().size(), 1u);
  ctrl->ExitLevel();
  StartLevel(LevelMode::CardByOne);
  EXPECT_TRUE(ctrl->PendingBingoTimers().empty());
  RunFor(1.5);
  EXPECT_EQ(shown.size(), 1u);
}

TEST_F(LevelBoundaryTest, BallEventsCarryTheDrawnBallAndTheTimeLeft) {
  auto& balls = Capture<DrawnBall>(EventID::EVENT_RANDOM_BALL);
  auto& left = Capture<double>(EventID::EVENT_BALL_COUNTDOWN);
  StartLevel(LevelMode::CardByOne);
  ASSERT_EQ(balls.size(), 1u);
  EXPECT_EQ(balls[0].position, 1);
  EXPECT_EQ(balls[0].number, model().ballNumber);
  EXPECT_EQ(balls[0].type, model().ballType);
  EXPECT_EQ(balls[0].ballsLeft, model().ballAmount);
  RunFor(ctrl->ballTime + 1.0);
  ASSERT_GE(balls.size(), 2u);
  EXPECT_EQ(balls[1].position, 2);
  EXPECT_EQ(balls[1].number, model().matchs[1]);
  ASSERT_GE(left.size(), 3u);
  for (double share : left) {
    EXPECT_GE(share, 0.0);
    EXPECT_LE(share, 1.0);
  }
  EXPECT_LT(*std::min_element(left.begin(), left.end()), 0.1) << "the countdown runs down to the next ball";
}

}  // namespace
