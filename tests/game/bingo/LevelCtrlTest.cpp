// The level controller on a stepped clock: level start, the ball cycle and its speeds, the
// ball count and the settlement, pause counting, taps and cell rewards, bingos and the
// turntable, and the rule that a level settles once.
#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "game/common/Constant.h"

#include "LevelFixture.h"
#include <gtest/gtest.h>

namespace {

// Plays whole levels through the controller on a clock that moves only when a test runs it, and
// reads the outcome from the controller, the model, the sent events and what the host recorded. A
// line goes through a fixed order: the tap marks the cell and pauses the draw, the lines are sent
// about a second later, the view reports its animation finished, the turntable opens, and closing
// the prize view asks whether the level is over. The pause count is shared by bingos, views and
// SDK views, so many tests check the number and not just the flag. Tests that pick a drawn cell
// first run the clock for some balls.
class LevelCtrlTest : public LevelTest {
 protected:
  // A Normal cell of card `serial` whose ball has been drawn, or nullptr.
  CellData* DrawnOpenCell(int serial) {
    // Searches column by column and returns a pointer into the model's own card, so a test sees
    // the cell change after a tap. The search can come up empty, which is why callers assert the
    // result before using it.
    for (auto& column : model().cards[static_cast<size_t>(serial)].cells)
      for (CellData& cell : column)
        if (cell.state == CellState::Normal && model().isMatchsNumber(cell.number)) return &cell;
    return nullptr;
  }
  // Returns the model's cell when the tap marked it and nullptr when the tap was refused, so one
  // call both acts and tells the outcome.
  CellData* Tap(int serial, const CellData& cell) { return ctrl->IsMatchs({}, {}, serial, cell); }
  // A view configured to pause opens, or closes.
  void OpenPausingView() {
    // The flag is set before the event is sent, because the controller decides whether to pause
    // while it handles the event.
    host.pausingViewOpen = true;
    Mox::EventManager::sendEvent(Mox::EventManager::EVENT_UI_OPEN);
  }
  void ClosePausingView() {
    host.pausingViewOpen = false;
    Mox::EventManager::sendEvent(Mox::EventManager::EVENT_UI_CLOSE);
  }
  // Marks every other cell of `cell`'s column so that tapping `cell` completes it.
  void PrepareColumn(int serial, const CellData& cell) {
    // The cell's index is its row. That row is left out so the cell stays Normal and the later tap
    // is the mark that completes the column.
    for (int r = 0; r < 5; ++r)
      if (r != cell.index) Mark(serial, {{ToInt(cell.alphabetType), r}});
  }
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Level start
// ---------------------------------------------------------------------------------------------
TEST_F(LevelCtrlTest, PlayGameOpensTheLevelViewAtTheEndOfTheFrameAndWaitsForIt) {
  std::vector<double>& balls = Watch(EventID::EVENT_RANDOM_BALL);
  // Steps the speed choice before the level starts, so that the Low speed expected below has to
  // come from PlayGame.
  ctrl->CheckNextSpeed();
  ASSERT_TRUE(ctrl->PlayGame(LevelMode::CardByTow));
  EXPECT_EQ(ctrl->nextSpeed, SpeedType::Low) << "a level starts at the low speed";
  EXPECT_EQ(ctrl->ballTime, 6);
  EXPECT_EQ(model().cards.size(), 2u);
  EXPECT_TRUE(host.views.empty());
  // A step of zero seconds runs the end of the frame without moving the clock, which is enough for
  // the requested view to open.
  app.Step(0);
  EXPECT_EQ(host.views, (std::vector<std::string>{"LevelView"}));
  EXPECT_EQ(host.bingoTaskSteps, 1) << "the bingo task counts the level at its start";
  EXPECT_TRUE(host.sdkOpen && host.sdkClose);
  // Ten seconds is longer than a whole ball at low speed, so a countdown started too early would
  // show up here.
  RunFor(10);
  EXPECT_TRUE(balls.empty()) << "no ball before the level view's start animation ends";
  ctrl->StartRandomBall();
  EXPECT_EQ(balls.size(), 1u) << "the first ball is drawn at the start of its countdown";
  ctrl->StartRandomBall();
  EXPECT_EQ(balls.size(), 1u) << "a second start while a countdown runs draws nothing";
}

TEST_F(LevelCtrlTest, PlayGameWithoutHostOrTablesRefuses) {
  ctrl->SetHost(nullptr);
  engine::LogCapture log;
  EXPECT_FALSE(ctrl->PlayGame(LevelMode::CardByOne));
  EXPECT_TRUE(log.Contains("no level host"));
  // The host is put back before the tables are dropped, so the second refusal can only be about
  // the tables.
  ctrl->SetHost(&host);
  engine::Services::Current().Drop<ConfigManager>();
  EXPECT_FALSE(ctrl->PlayGame(LevelMode::CardByOne));
  EXPECT_TRUE(log.Contains("tables are not loaded"));
  app.Step(0);
  EXPECT_TRUE(host.views.empty());
}

// ---------------------------------------------------------------------------------------------
// The ball cycle
// ---------------------------------------------------------------------------------------------
TEST_F(LevelCtrlTest, ExactlyTheLevelsBallCountThenTheSettlement) {
  std::vector<double>& balls = Watch(EventID::EVENT_RANDOM_BALL);
  std::vector<double>& ticks = Watch(EventID::EVENT_BALL_COUNTDOWN);
  StartLevel();
  const double start = Now();
  ASSERT_TRUE(RunUntil([&] { return host.Shown("SettleView") > 0; }));
  ASSERT_EQ(balls.size(), 30u);
  // A ball's cycle is its ball time plus half a second: 6 + 0.5 = 6.5 s at low speed. Ball k = 2,
  // the third, is therefore due 13 s after the start, and the 30th cycle ends at 195 s.
  for (size_t k = 0; k < balls.size(); ++k) EXPECT_NEAR(balls[k] - start, 6.5 * static_cast<double>(k), 1e-6) << k;
  EXPECT_NEAR(Now() - start, 30 * 6.5, 1e-6) << "the settlement follows the end of the 30th ball's countdown";
  EXPECT_EQ(ctrl->lastEnd(), LevelCtrl::LevelEnd::LastBall);
  EXPECT_EQ(ctrl->state(), LevelCtrl::LevelState::Ended);
  // Six seconds at one tick per 0.05 s give about 120 ticks a ball, so asking for more than 100
  // leaves some room.
  EXPECT_GT(ticks.size(), 30u * 100u) << "the countdown ticks every 0.05 s for the view";
  RunFor(30);
  EXPECT_EQ(balls.size(), 30u);
  EXPECT_EQ(host.Shown("SettleView"), 1);
  EXPECT_EQ(host.bingoTaskSteps, 1) << "the settlement does not count the bingo task again";
  EXPECT_FALSE(host.sdkOpen) << "the SDK view notifications are released";
}

TEST_F(LevelCtrlTest, SpeedChangeAppliesFromTheNextBall) {
  std::vector<double>& balls = Watch(EventID::EVENT_RANDOM_BALL);
  StartLevel();
  const double start = Now();
  RunFor(1);
  ctrl->CheckNextSpeed();
  EXPECT_EQ(ctrl->nextSpeed, SpeedType::Medium);
  EXPECT_EQ(ctrl->ballTime, 6) << "the current ball keeps its length";
  // The clock now stands at 7 s, just past the second ball at 6.5 s, which is the first one to
  // take the new speed.
  RunFor(6);
  ASSERT_EQ(balls.size(), 2u);
  EXPECT_NEAR(balls[1] - start, 6.5, 1e-6);
  EXPECT_EQ(ctrl->speedType, SpeedType::Medium);
  EXPECT_EQ(ctrl->ballTime, 3);
  ctrl->CheckNextSpeed();  // High from the third ball
  // Cycles follow the speed of the ball that opens them: the second ball at Medium lasts 3 + 0.5
  // s, so the third comes at 10 s, and High makes the fourth follow 2.5 s later at 12.5 s.
  RunFor(4);
  ASSERT_EQ(balls.size(), 3u);
  EXPECT_NEAR(balls[2] - start, 6.5 + 3.5, 1e-6);
  RunFor(2.5);
  ASSERT_EQ(balls.size(), 4u);
  EXPECT_NEAR(balls[3] - start, 6.5 + 3.5 + 2.5, 1e-6);
  ctrl->CheckNextSpeed();
  EXPECT_EQ(ctrl->nextSpeed, SpeedType::Low) << "after High comes Low";
}

// ---------------------------------------------------------------------------------------------
// Pauses
// ---------------------------------------------------------------------------------------------
TEST_F(LevelCtrlTest, PausesAreCountedAndHoldTheBallCountdown) {
  std::vector<double>& balls = Watch(EventID::EVENT_RANDOM_BALL);
  StartLevel();
  const double start = Now();
  RunFor(2);
  ctrl->PauseLevel();
  ctrl->PauseLevel();
  EXPECT_EQ(ctrl->pauseTimes, 2);
  RunFor(10);
  EXPECT_EQ(balls.size(), 1u) << "the countdown stands still while paused";
  ctrl->ResumeLevel();
  EXPECT_TRUE(ctrl->isPause) << "one request is still outstanding";
  RunFor(3);
  EXPECT_EQ(balls.size(), 1u);
  ctrl->ResumeLevel();
  EXPECT_FALSE(ctrl->isPause);
  // The count must stop at zero. If it fell to -1, the next pause would only bring it back to 0
  // and would not hold the draw.
  ctrl->ResumeLevel();  // nothing outstanding: no effect
  EXPECT_EQ(ctrl->pauseTimes, 0);
  RunFor(5);
  ASSERT_EQ(balls.size(), 2u);
  // The pause covers the 10 s with two requests and the 3 s with one, so the ball due at 6.5 s
  // comes at 19.5 s. The tolerance is a little more than one 0.05 s countdown tick.
  EXPECT_NEAR(balls[1] - start, 6.5 + 13, 0.06) << "the ball ends 13 paused seconds later";
}

TEST_F(LevelCtrlTest, ViewsAndSdkViewsPauseAndResume) {
  StartLevel();
  Mox::EventManager::sendEvent(Mox::EventManager::EVENT_UI_OPEN);
  EXPECT_FALSE(ctrl->isPause) << "a view that is not configured to pause";
  host.pausingViewOpen = true;
  Mox::EventManager::sendEvent(Mox::EventManager::EVENT_UI_OPEN);
  EXPECT_TRUE(ctrl->isPause);
  host.sdkOpen();
  EXPECT_EQ(ctrl->pauseTimes, 2);
  host.sdkClose();
  // The host still says a pausing view is open, yet the close takes one request away: closing does
  // not depend on that flag, only opening does.
  Mox::EventManager::sendEvent(Mox::EventManager::EVENT_UI_CLOSE);
  EXPECT_FALSE(ctrl->isPause);
  // A close that never paused still consumes a request; with none outstanding it does nothing.
  ctrl->PauseLevel();
  host.pausingViewOpen = false;
  Mox::EventManager::sendEvent(Mox::EventManager::EVENT_UI_OPEN);
  Mox::EventManager::sendEvent(Mox::EventManager::EVENT_UI_CLOSE);
  EXPECT_FALSE(ctrl->isPause);
  Mox::EventManager::sendEvent(Mox::EventManager::EVENT_UI_CLOSE);
  EXPECT_EQ(ctrl->pauseTimes, 0);
}

// ---------------------------------------------------------------------------------------------
// Taps and cell rewards
// ---------------------------------------------------------------------------------------------
TEST_F(LevelCtrlTest, TapMarksOnlyDrawnNumbersAndCountsOnce) {
  StartLevel(LevelMode::CardByFour);
  RunFor(6.5 * 12);
  CardData& card = model().cards[0];
  CellData* undrawn = nullptr;
  // The loop does not stop at the first hit, so this ends up as the last open cell whose number
  // has not been drawn.
  for (auto& column : card.cells)
    for (CellData& cell : column)
      if (cell.state == CellState::Normal && !model().isMatchsNumber(cell.number)) undrawn = &cell;
  ASSERT_NE(undrawn, nullptr);
  EXPECT_EQ(Tap(0, *undrawn), nullptr);
  EXPECT_EQ(undrawn->state, CellState::Normal);
  EXPECT_EQ(model().rewardStar, 0);

  CellData* drawn = DrawnOpenCell(0);
  ASSERT_NE(drawn, nullptr) << "a number drawn several balls ago can still be marked";
  // The tap gets a copy, as the state of the cell is about to change. The controller must find and
  // mark the model's own cell from it, which the pointer comparison below checks.
  const CellData copy = *drawn;
  EXPECT_EQ(Tap(0, copy), drawn);
  EXPECT_EQ(drawn->state, CellState::Star);
  EXPECT_EQ(host.booms + host.stars, 1);
  if (host.stars == 1) {
    EXPECT_EQ(host.starScale, (engine::Vec3{1.2f, 1.2f, 0}));
  }
  EXPECT_EQ(model().rewardStar, 1);
  // Each card has its own matchs list, apart from the model's list of drawn numbers. After the tap
  // no unfinished card, the tapped one included, may still hold the number there.
  for (const CardData& other : model().cards)
    if (!other.IsFinsh()) {
      EXPECT_EQ(std::count(other.matchs.begin(), other.matchs.end(), copy.number), 0);
    }
  // The copy still says Normal, so the refusal has to come from the state of the model's cell.
  // Trusting the passed cell would pay the reward twice.
  EXPECT_EQ(Tap(0, copy), nullptr) << "a marked cell pays and counts nothing again";
  EXPECT_EQ(model().rewardStar, 1);
  EXPECT_EQ(Tap(7, copy), nullptr) << "no such card";
}

TEST_F(LevelCtrlTest, CellRewardsArePaidAsTheCellIsMarkedAndThenFly) {
  StartLevel(LevelMode::CardByOne);
  CardData& card = model().cards[0];
  // Put a reward of each kind on three drawn numbers (drawn by hand here).
  std::vector<CellData*> cells;
  for (auto& column : card.cells)
    for (CellData& cell : column)
      if (cell.state == CellState::Normal && cells.size() < 3) cells.push_back(&cell);
  ASSERT_EQ(cells.size(), 3u);
  const CellRewardType kinds[3] = {CellRewardType::Coin, CellRewardType::Cash, CellRewardType::ScratchCard};
  for (int k = 0; k < 3; ++k) {
    cells[static_cast<size_t>(k)]->rewardType = kinds[k];
    // isMatchsNumber must accept the number or the tap would be refused, so it is added to the
    // drawn numbers without waiting for its ball.
    model().matchs.push_back(cells[static_cast<size_t>(k)]->number);
  }
  // A new player: the first cash cell uses the gear covering count 1.
  const auto gear = ConfigManager::Instance().levelReward().GetCashGear(1);
  ASSERT_TRUE(gear);
  // The cells are tapped in the order of kinds, and the recorded flights are compared in that same
  // order.
  for (CellData* cell : cells) ASSERT_NE(Tap(0, *cell), nullptr);
  EXPECT_EQ(host.booms, 3);
  EXPECT_EQ(host.boomScale, (engine::Vec3{1, 1, 1}));
  EXPECT_EQ(host.flights, (std::vector<CellRewardType>{kinds[0], kinds[1], kinds[2]}));
  EXPECT_EQ(host.flightCount, 12);
  EXPECT_EQ(host.flightRange, 130.f);
  EXPECT_EQ(host.coins, ConfigManager::Instance().systemConfig().CellCoinReward.Value);
  ASSERT_EQ(host.cash.size(), 1u);
  EXPECT_GE(host.cash[0], gear->Min);
  EXPECT_LE(host.cash[0], gear->Max);
  EXPECT_EQ(host.scratchCards, 1);
  EXPECT_EQ(model().cashReceive(), 1);
  // Looks into the stored text and not the model, because the count must survive a restart that
  // comes right after the payment.
  EXPECT_NE(engine::Preferences::GetString("LevelModel").find("\"cashReceive\":1"), std::string::npos)
      << "the count is saved at once";
  // A third drop fills the bar after the third tap.
  EXPECT_EQ(model().rewardStar, 0);
  EXPECT_EQ(model().rewardType, RandomRewardType::Coin);
}

TEST_F(LevelCtrlTest, CashCellWithNoCoveringGearPaysNothingAndSaysSo) {
  StartLevel(LevelMode::CardByOne);
  // The tap raises the count before it looks for a gear, so -5 becomes -4, and -4 is the number
  // the log names. The cell is still marked although no cash is paid.
  model().SetCashReceive(-5);  // a damaged record
  CellData* cell = &model().cards[0].Cell(0, 0);
  cell->rewardType = CellRewardType::Cash;
  model().matchs.push_back(cell->number);
  engine::LogCapture log;
  ASSERT_NE(Tap(0, *cell), nullptr);
  EXPECT_TRUE(host.cash.empty());
  EXPECT_TRUE(log.Contains("no cash gear covers cash cell -4"));
}

// ---------------------------------------------------------------------------------------------
// Bingo, turntable and the end of a level
// ---------------------------------------------------------------------------------------------
TEST_F(LevelCtrlTest, BingoPausesShowsTheLinesAndOpensTheTurntableAfterTheAnimation) {
  auto& bingos = Capture<BingoLines>(EventID::EVENT_BINGO);
  StartLevel(LevelMode::CardByOne);
  RunFor(6.5 * 10);
  CellData* cell = DrawnOpenCell(0);
  ASSERT_NE(cell, nullptr);
  // The cell is chosen first and the rest of its column marked afterwards, so the tap itself finds
  // the line.
  PrepareColumn(0, *cell);
  ASSERT_NE(Tap(0, *cell), nullptr);
  EXPECT_TRUE(ctrl->isPause);
  EXPECT_EQ(ctrl->bingoAnimationTimes, 1);
  // Just past the one second between finding the lines and sending them to the view.
  RunFor(1.05);
  ASSERT_EQ(bingos.size(), 1u);
  EXPECT_EQ(bingos[0].at(0).size(), 1u);
  EXPECT_TRUE(ctrl->isPause) << "paused until the card's animation is over";
  // Reports the only animating card as done, which takes bingoAnimationTimes from 1 to 0 and so
  // asks for the turntable.
  ctrl->BingoAnimtionFinsh();
  EXPECT_EQ(host.Shown("TurntableView"), 1);
  EXPECT_TRUE(ctrl->isPause) << "held until the turntable has opened: no tap slips in between";
  OpenPausingView();  // the turntable
  // The count goes from 1 for the bingo to 1 for the turntable: the opening adds its own request
  // and the bingo's is released. A count of 2 here would leave the level paused after the
  // turntable closes.
  EXPECT_EQ(ctrl->pauseTimes, 1) << "the turntable holds the draw; the bingo's pause is answered";
  ClosePausingView();
  EXPECT_FALSE(ctrl->isPause);
  ctrl->CheckLevelFinsh();  // the prize view closed; the card is not finished
  EXPECT_EQ(host.Shown("SettleView"), 0);
  EXPECT_EQ(ctrl->state(), LevelCtrl::LevelState::Running);
}

TEST_F(LevelCtrlTest, EveryCardFinishedSettlesWhenThePrizeViewCloses) {
  StartLevel(LevelMode::CardByOne);
  RunFor(6.5 * 10);
  CardData& card = model().cards[0];
  // Two lines are already on record, so the column completed by the tap is the third and finishes
  // the card.
  card.record = {{1}, {2}};
  CellData* cell = DrawnOpenCell(0);
  ASSERT_NE(cell, nullptr);
  PrepareColumn(0, *cell);
  ASSERT_NE(Tap(0, *cell), nullptr);
  EXPECT_TRUE(card.IsFinsh());
  RunFor(1.05);
  ctrl->BingoAnimtionFinsh();
  ctrl->CheckLevelFinsh();
  EXPECT_EQ(host.Shown("SettleView"), 1);
  EXPECT_EQ(ctrl->lastEnd(), LevelCtrl::LevelEnd::AllCardsFinished);
  const size_t balls = model().matchs.size();
  RunFor(60);
  EXPECT_EQ(model().matchs.size(), balls) << "no ball after the level ended";
  EXPECT_EQ(host.Shown("SettleView"), 1);
}

TEST_F(LevelCtrlTest, LevelSettlesOnceUnderABingoPendingAtTheLastBall) {
  auto& bingos = Capture<BingoLines>(EventID::EVENT_BINGO);
  StartLevel(LevelMode::CardByOne);
  // The count reaches 30 when the last ball is drawn, not when it ends, so its 6.5 s cycle is
  // still ahead and there is time for a tap.
  ASSERT_TRUE(RunUntil([&] { return model().ballTimes == 30; }));
  // The last ball: a tap finishes the card (its third line), and a bingo is pending.
  CardData& card = model().cards[0];
  card.record = {{1}, {2}};
  CellData* cell = DrawnOpenCell(0);
  ASSERT_NE(cell, nullptr);
  PrepareColumn(0, *cell);
  ASSERT_NE(Tap(0, *cell), nullptr);
  ASSERT_TRUE(ctrl->isPause);
  // A view that never paused closes and consumes the bingo's pause: the last ball runs out.
  Mox::EventManager::sendEvent(Mox::EventManager::EVENT_UI_CLOSE);
  ASSERT_FALSE(ctrl->isPause);
  ASSERT_TRUE(RunUntil([&] { return host.Shown("SettleView") > 0; }, 10));
  EXPECT_EQ(ctrl->lastEnd(), LevelCtrl::LevelEnd::LastBall);
  // The pending bingo plays out after the settlement opened.
  ASSERT_TRUE(RunUntil([&] { return !bingos.empty(); }, 5));
  // In a running level this report would ask for the turntable. The level has ended, so it may
  // open nothing over the settlement.
  ctrl->BingoAnimtionFinsh();
  EXPECT_EQ(host.Shown("TurntableView"), 0) << "no turntable after the level ended";
  // Three more ways that could lead to a settlement are tried in turn: the prize view's check, a
  // direct call and a view closing. None may open a second one.
  ctrl->CheckLevelFinsh();
  ctrl->Settle();
  Mox::EventManager::sendEvent(Mox::EventManager::EVENT_UI_CLOSE);
  RunFor(10);
  EXPECT_EQ(host.Shown("SettleView"), 1) << "a level settles once";
  EXPECT_EQ(host.bingoTaskSteps, 1);
  EXPECT_EQ(Tap(0, card.Cell(2, 2)), nullptr) << "no taps after the end";
}

TEST_F(LevelCtrlTest, ExitGivesNoSettlementAndStopsTheDraw) {
  std::vector<double>& balls = Watch(EventID::EVENT_RANDOM_BALL);
  StartLevel(LevelMode::CardByTow);
  RunFor(20);
  const size_t drawn = balls.size();
  ctrl->ExitLevel();
  EXPECT_EQ(ctrl->lastEnd(), LevelCtrl::LevelEnd::Exited);
  // Longer than thirty balls at low speed, which take 195 s, so a draw that was still going would
  // have shown itself.
  RunFor(200);
  EXPECT_EQ(balls.size(), drawn);
  EXPECT_EQ(host.Shown("SettleView"), 0);
  ctrl->Settle();
  EXPECT_EQ(host.Shown("SettleView"), 0) << "an exited level is not settled later";
  Mox::EventManager::sendEvent(Mox::EventManager::EVENT_UI_OPEN);
  EXPECT_EQ(ctrl->pauseTimes, 0) << "the view events are no longer heard";
}

TEST_F(LevelCtrlTest, BingoLeftOverFromAnEarlierLevelIsDropped) {
  auto& bingos = Capture<BingoLines>(EventID::EVENT_BINGO);
  StartLevel(LevelMode::CardByOne);
  RunFor(6.5 * 10);
  CellData* cell = DrawnOpenCell(0);
  ASSERT_NE(cell, nullptr);
  PrepareColumn(0, *cell);
  ASSERT_NE(Tap(0, *cell), nullptr);
  // The level is left in the same instant as the tap, while the second before the lines are shown
  // is still running.
  ctrl->ExitLevel();
  StartLevel(LevelMode::CardByTow);
  EXPECT_FALSE(ctrl->isPause) << "a new level starts unpaused";
  // Two seconds outlast that one-second delay, so a timer carried over from the old level would
  // have fired by now.
  RunFor(2);
  EXPECT_TRUE(bingos.empty()) << "the old level's lines never reach the new level's view";
}

// ---------------------------------------------------------------------------------------------
// Overlapping bingos
// ---------------------------------------------------------------------------------------------
// The ninth mark completes a line and is the third mark of a Star drop whose stars complete
// lines too: two bingos start in one tap, each with its pause.
TEST_F(LevelCtrlTest, ATapAndItsStarDropBingoTogetherAndTheLevelGoesOnAfterOneTurntable) {
  auto& bingos = Capture<BingoLines>(EventID::EVENT_BINGO);
  StartLevel(LevelMode::CardByTow);
  RunFor(6.5 * 10);
  CellData* cell = DrawnOpenCell(0);
  ASSERT_NE(cell, nullptr);
  PrepareColumn(0, *cell);
  // The tap is the third mark of the bar's Star drop. Card 0 has no free cell for a star (its
  // open cells carry rewards); card 1 has three, in its bottom row, and the rest is marked.
  model().rewardType = RandomRewardType::Star;
  // With two marks already counted, the tap is the third and sets off the drop at once.
  model().rewardStar = 2;
  // A cell with a reward cannot take a star, so this closes card 0 to the drop and sends its stars
  // to card 1. The tapped cell is spared by its number.
  for (auto& column : model().cards[0].cells)
    for (CellData& c : column)
      if (c.state == CellState::Normal && c.number != cell->number) c.rewardType = CellRewardType::Coin;
  CardData& other = model().cards[1];
  for (int c = 0; c < 5; ++c)
    for (int r = 0; r < 5; ++r) {
      CellData& at = other.Cell(c, r);
      at.rewardType = CellRewardType::None;
      // Only the first three cells of the bottom row stay open. The rest of their columns is
      // marked, so a single star there already completes a column.
      at.state = r == 4 && c < 3 ? CellState::Normal : CellState::Star;
    }

  ASSERT_NE(Tap(0, *cell), nullptr);
  ASSERT_EQ(ctrl->pauseTimes, 2) << "one pause per bingo";
  EXPECT_EQ(ctrl->bingoAnimationTimes, 2) << "the second bingo adds its card to the first's";
  RunFor(1.05);
  ASSERT_EQ(bingos.size(), 2u);
  // The first report brings the animation count from 2 to 1 and the second to 0. Only reaching 0
  // may open the turntable.
  ctrl->BingoAnimtionFinsh();
  EXPECT_EQ(host.Shown("TurntableView"), 0) << "no turntable while a card still animates";
  ctrl->BingoAnimtionFinsh();
  EXPECT_EQ(host.Shown("TurntableView"), 1) << "one turntable after both";
  OpenPausingView();
  // Two bingo requests plus the turntable's own make three, and the opening releases both bingo
  // requests. Releasing just one would leave the level paused for good after the close.
  EXPECT_EQ(ctrl->pauseTimes, 1) << "both bingos' pauses answered, the turntable's held";
  ClosePausingView();
  EXPECT_FALSE(ctrl->isPause);
  const int drawn = model().ballTimes;
  RunFor(7);
  EXPECT_GT(model().ballTimes, drawn) << "the draw goes on";
  // The count is already 0 and must stay there. At -1 the next bingo's card would only raise it to
  // 0, and its finish could no longer be told from a stray one.
  ctrl->BingoAnimtionFinsh();  // a stray report
  EXPECT_EQ(ctrl->bingoAnimationTimes, 0);
  EXPECT_EQ(host.Shown("TurntableView"), 1) << "a finish no bingo started opens nothing";
}

TEST_F(LevelCtrlTest, ATurntableThatNeverOpensReleasesTheBingoAfterAWhile) {
  StartLevel(LevelMode::CardByOne);
  RunFor(6.5 * 10);
  CellData* cell = DrawnOpenCell(0);
  ASSERT_NE(cell, nullptr);
  PrepareColumn(0, *cell);
  ASSERT_NE(Tap(0, *cell), nullptr);
  RunFor(1.05);
  engine::LogCapture log;
  ctrl->BingoAnimtionFinsh();
  EXPECT_TRUE(ctrl->isPause);
  // No open event is sent in this time, so only the controller's own time limit can release the
  // pause.
  RunFor(3.1);
  EXPECT_FALSE(ctrl->isPause) << "the level does not wait for ever on a view that does not come";
  EXPECT_TRUE(log.Contains("the turntable did not open"));
  // The bingo's request is already gone, so the late view must only add its own. Releasing the
  // bingo a second time would bring the count back to 0 and let the draw run under the turntable.
  OpenPausingView();  // it opens late after all: its own pause only
  EXPECT_EQ(ctrl->pauseTimes, 1);
}

// A view configured to pause, left open under the level view (the lucky cards opening over the
// main view as a level starts), must not pause a level that hides it.
TEST_F(LevelCtrlTest, APausingViewUnderTheLevelViewDoesNotHoldTheDraw) {
  host.pausingViewOpen = true;
  ASSERT_TRUE(ctrl->PlayGame(LevelMode::CardByOne));
  app.Step(0);
  // The host reports a pausing view all along, but the first open event after the start belongs to
  // the level view itself and must not count.
  Mox::EventManager::sendEvent(Mox::EventManager::EVENT_UI_OPEN);  // the level view has opened
  ctrl->StartRandomBall();
  EXPECT_FALSE(ctrl->isPause);
  // Balls come at 0, 6.5 and 13 s, so 13.1 s is just enough for three.
  RunFor(6.5 * 2 + 0.1);
  EXPECT_EQ(model().ballTimes, 3) << "the draw goes on";
  // The flag has not changed since the first event. Only the order differs: this opening comes
  // after the level view's own, so it pauses.
  Mox::EventManager::sendEvent(Mox::EventManager::EVENT_UI_OPEN);  // a view over the level
  EXPECT_TRUE(ctrl->isPause) << "views opened later pause as before";
}
