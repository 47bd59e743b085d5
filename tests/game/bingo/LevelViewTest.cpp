// The level view on a running level: cards for each mode, the ball row and its history, the
// ball count warning, the speed label, taps by cell path, the bingo lines and their timing,
// with screenshots of one, two and four cards mid-level and of a bingo.
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/bingo/BigWinView.h"
#include "game/bingo/CardPanel.h"
#include "tests/game/bingo/PlayFixture.h"

using playtest::PlayTest;

namespace {

// Plays whole levels through the real views: the tests start a level, step the clock and then look
// up scene objects by path to read what the player would see. Taps and button presses go in
// through the views, while rare situations such as two lines at once are set up by marking cells
// in the model. Waits are either fixed, to look at one moment of an animation, or run until a
// condition holds, with a limit that fails the test. Tests that play several levels end each one
// and close its view before the next, so nothing carries over.
engine::Label* LabelAt(const std::string& path) {
  engine::SceneObject* o = engine::SceneObject::FindPath(path);
  return o ? o->GetComponent<engine::Label>() : nullptr;
}

// Absolute path of the open view. Tests append the child they need, so a renamed or moved node
// shows up as a failed lookup.
constexpr const char* kView = "GameRoot/GUI/UIRoot/ViewLayer/LevelView";

}  // namespace

TEST_F(PlayTest, EachModeShowsItsCardsAndPlaysByTaps) {
  struct Case {
    LevelMode mode;
    size_t cards;
    const char* shot;
  };
  for (const Case& c :
       {Case{LevelMode::CardByOne, 1, "level_one_card.png"}, Case{LevelMode::CardByTow, 2, "level_two_cards.png"},
        Case{LevelMode::CardByFour, 4, "level_four_cards.png"}}) {
    SCOPED_TRACE(c.shot);
    StartLevel(c.mode);
    ASSERT_NE(view(), nullptr);
    ASSERT_EQ(view()->Cards().size(), c.cards);
    for (CardPanel* card : view()->Cards()) EXPECT_EQ(card->cells().size(), 25u);

    // A few balls, each tapped where it lies; a tapped number is marked and its cell shows it.
    int taps = 0;
    for (int ball = 0; ball < 6; ++ball) {
      // Noted before tapping, so a ball that arrives in the meantime still counts as the next one.
      const int drawn = model().ballTimes;
      taps += TapDrawnNumbers();
      // A bingo may stop the draw before another ball comes, so the wait also ends on a pause; the
      // next line then waits for the level to resume.
      ASSERT_TRUE(RunUntil([&] { return model().ballTimes > drawn || level()->isPause; }, 20));
      if (level()->isPause) RunUntil([&] { return !level()->isPause; }, 30);
    }
    // The last wait may have brought one more ball. It needs its taps too, because the check below
    // covers every number drawn so far.
    taps += TapDrawnNumbers();
    RunFor(0.6);
    for (size_t k = 0; k < c.cards; ++k)
      for (int32_t number : model().matchs)
        if (const CellData* cell = model().cards[k].FindCell(number)) {
          EXPECT_TRUE(cell->IsMarked()) << "card " << k << " number " << number;
        }
    // Guards the loop above: without a single tap, the drawn numbers might just not have been on
    // the cards.
    EXPECT_GT(taps, 0);
    EXPECT_LE(view()->HistoryCount(), 4) << "at most as many earlier balls as history places";
    Screenshot(c.shot);

    // The level ends first and its view closes after; the half second lets the view go away, so
    // that view() is null before the next mode starts.
    level()->ExitLevel();
    Mox::UIManager::Instance().Close("LevelView");
    RunFor(0.5);
    ASSERT_EQ(view(), nullptr);
  }
}

TEST_F(PlayTest, BallRowKeepsTheNewestBallsAndTheSpeedShowsTheNextBall) {
  StartLevel(LevelMode::CardByOne);
  EXPECT_EQ(view()->HistoryCount(), 0) << "the first ball comes without a move of older balls";
  const int first = model().ballNumber;
  // A ball's object is named after its number and pops in inside the slot. It moves up to the row
  // only afterwards, which is checked further down.
  ASSERT_NE(engine::SceneObject::FindPath(fmt::format("{}/BallRow/Current/Slot/Ball_{}", kView, first)), nullptr)
      << "the first ball pops in the holder";

  for (int i = 1; i <= 6; ++i) {
    const int drawn = model().ballTimes;
    ASSERT_TRUE(RunUntil([&] { return model().ballTimes > drawn; }, 20));
    RunFor(1.2);  // the slide and the pop
    // The history grows by one with each new ball up to four. From the fifth on, the oldest ball
    // drops out as another moves in.
    EXPECT_EQ(view()->HistoryCount(), std::min(i, 4));
  }
  EXPECT_EQ(view()->currentBall()->Parent()->Name(), "BallRow") << "a popped ball sits in the row";

  engine::Label* speed = LabelAt(std::string(kView) + "/Top/Speed/Label");
  ASSERT_NE(speed, nullptr);
  EXPECT_EQ(speed->GetText(), "1X");
  // A press changes the choice for the next ball only; the running one keeps its pace. Three
  // presses in all lead back to 1X, so there are three steps in the cycle.
  engine::SceneObject::FindPath(std::string(kView) + "/Top/Speed")->GetComponent<engine::Button>()->Press();
  EXPECT_EQ(speed->GetText(), "2X") << "the label shows the next ball's speed";
  EXPECT_EQ(level()->speedType, SpeedType::Low) << "the current ball keeps its speed";
  engine::SceneObject::FindPath(std::string(kView) + "/Top/Speed")->GetComponent<engine::Button>()->Press();
  engine::SceneObject::FindPath(std::string(kView) + "/Top/Speed")->GetComponent<engine::Button>()->Press();
  EXPECT_EQ(speed->GetText(), "1X");
}

TEST_F(PlayTest, BallCountBlinksRedFromThreeBallsLeft) {
  StartLevel(LevelMode::CardByOne);
  engine::Label* count = LabelAt(std::string(kView) + "/Top/BallCount/Label");
  ASSERT_NE(count, nullptr);
  EXPECT_FALSE(view()->isPlayTips());
  // No number is tapped here, and the draw runs down by itself until three balls are left.
  ASSERT_TRUE(RunUntil([&] { return model().ballAmount <= 3; }, 600));
  RunFor(0.25);
  // The tips flag was false at the start of the level, so it must have been set by the falling
  // ball count.
  EXPECT_TRUE(view()->isPlayTips());
  EXPECT_EQ(count->GetText(), fmt::format("{}", model().ballAmount));
  EXPECT_LT(count->color.g, 0.9f) << "turning red";
  RunFor(0.5);
  EXPECT_GT(count->color.g, count->color.r - 1) << "and back";
}

TEST_F(PlayTest, TwoLinesLightOneAfterTheOtherThenOneBingoAndOneVibration) {
  StartLevel(LevelMode::CardByOne);
  CardData& card = model().cards[0];
  // Mark the bottom row and the middle column but the cell they share: marking that one
  // completes both lines.
  for (int i = 0; i < 4; ++i) {
    // Skips column 2: i = 0, 1, 2, 3 marks the columns 0, 1, 3 and 4 of the bottom row, while the
    // next line marks rows 0 to 3 of the middle column.
    card.Cell(i < 2 ? i : i + 1, 4).state = CellState::Star;
    card.Cell(2, i).state = CellState::Star;
  }
  CellData& last = card.Cell(2, 4);
  last.state = CellState::Star;
  // Marking a cell records nothing by itself; this call examines the lines through the cell,
  // records both and pauses the level at once, well before the view hears of them.
  model().CheckCardBingo(0, last);
  EXPECT_TRUE(level()->isPause);

  RunFor(1.0 + 0.1);  // the bingo goes to the view one second later
  CardPanel* panel = view()->Cards()[0];
  auto finished = [&](int column, int row) {
    return panel->FindCell(card.Cell(column, row).number)->Owner()->Find("Finish")->ActiveSelf();
  };
  const std::vector<BingoLine>& lines = card.record;
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_TRUE(panel->FindCell(lines[0][0])->Owner()->Find("Finish")->ActiveSelf()) << "first line starts at once";
  // The second cell of either line is not the shared one, so only its own line can light it.
  EXPECT_FALSE(panel->FindCell(lines[1][1])->Owner()->Find("Finish")->ActiveSelf()) << "second line waits 1.25 s";
  RunFor(0.3);
  EXPECT_TRUE(bridge->vibrations.empty()) << "no vibration while lines still light up";
  Screenshot("bingo_lines.png");
  // The second line starts about 2.25 s after the bingo was found: 1 s until the view gets it and
  // 1.25 s of waiting. This step ends at 3.25 s, with the shared cell lit, and the next one leaves
  // time for the vibration.
  RunFor(1.25 + 0.6);
  EXPECT_TRUE(finished(2, 4));
  RunFor(0.5);
  EXPECT_EQ(bridge->vibrations, std::vector<int>{200}) << "one vibration, after the last cell";
  engine::SceneObject* mask = panel->Owner()->Find("Mask");
  EXPECT_TRUE(mask->ActiveSelf()) << "the bingo banner";
  Screenshot("bingo_banner.png");
  // The count falls to 0 once the banner is over. Only then does the turntable open, and it keeps
  // the level paused in turn.
  ASSERT_TRUE(RunUntil([&] { return level()->bingoAnimationTimes == 0; }, 5));
  EXPECT_FALSE(mask->ActiveSelf()) << "an unfinished card hides its mask again";
  ASSERT_TRUE(RunUntil([&] { return Mox::UIManager::Instance().IsOpen("TurntableView"); }, 2));
  EXPECT_TRUE(level()->isPause) << "the turntable holds the draw";
}

TEST_F(PlayTest, SpokenNumbersFallBackToEnglish) {
  EXPECT_EQ(LevelView::BallSoundPath("Portuguese", 42), "Audio/Sound/Portuguese/42");
  EXPECT_EQ(LevelView::BallSoundPath("English", 7), "Audio/Sound/English/7");
  // The fallback depends on the language and on the number separately: an unknown language still
  // gets its number in English, and so does a number without a recording in a known language.
  EXPECT_EQ(LevelView::BallSoundPath("Klingon", 7), "Audio/Sound/English/7") << "no voice: English";
  EXPECT_EQ(LevelView::BallSoundPath("Portuguese", 99), "Audio/Sound/English/99") << "no recording of that number";
}

TEST_F(PlayTest, StartAnimationThenTheFirstBallAndTheExitDialog) {
  // Nothing but PlayGame is called, so the first ball has to come from the view's own start
  // animation.
  ASSERT_TRUE(level()->PlayGame(LevelMode::CardByOne));
  ASSERT_TRUE(RunUntil([this] { return view() != nullptr; }, 2));
  RunFor(0.6);
  engine::SceneObject* readyGo = engine::SceneObject::FindPath(std::string(kView) + "/ReadyGo");
  ASSERT_NE(readyGo, nullptr);
  EXPECT_TRUE(readyGo->ActiveSelf()) << "the start animation plays first";
  EXPECT_EQ(model().ballTimes, 0) << "no ball before it ends";
  // The view hands its entry point for cards to the level, and both must refer to the same object.
  EXPECT_EQ(level()->cardEnter.Get(), engine::SceneObject::FindPath(std::string(kView) + "/CardEnter"));
  Screenshot("level_ready_go.png");
  // The banner is hidden by the time the first ball is drawn, so the two are never on screen
  // together.
  ASSERT_TRUE(RunUntil([this] { return model().ballTimes == 1; }, 3));
  EXPECT_FALSE(readyGo->ActiveSelf());

  engine::SceneObject::FindPath(std::string(kView) + "/Top/Exit")->GetComponent<engine::Button>()->Press();
  RunFor(0.5);
  ASSERT_TRUE(Mox::UIManager::Instance().IsOpen("ExitLevelView"));
  EXPECT_TRUE(level()->isPause) << "the dialog pauses the draw";
  Screenshot("exit_dialog.png");
  const std::string dialog = "GameRoot/GUI/UIRoot/ViewLayer/ExitLevelView/Panel/";
  engine::SceneObject::FindPath(dialog + "BtnContinue")->GetComponent<engine::Button>()->Press();
  RunFor(0.5);
  EXPECT_FALSE(Mox::UIManager::Instance().IsOpen("ExitLevelView"));
  EXPECT_FALSE(level()->isPause);
  // Continue only lifts the pause; the level's state stays Running and no ending is recorded.
  EXPECT_EQ(level()->state(), LevelCtrl::LevelState::Running);

  engine::SceneObject::FindPath(std::string(kView) + "/Top/Exit")->GetComponent<engine::Button>()->Press();
  RunFor(0.5);
  // Looked up again by path, since the dialog was closed and opened anew and a pointer from the
  // first time could be stale.
  engine::SceneObject::FindPath(dialog + "BtnExit")->GetComponent<engine::Button>()->Press();
  RunFor(0.5);
  // The state says that the level is over and lastEnd says why, which sets leaving apart from an
  // ending that opens the settle view.
  EXPECT_EQ(level()->state(), LevelCtrl::LevelState::Ended);
  EXPECT_EQ(level()->lastEnd(), LevelCtrl::LevelEnd::Exited);
  EXPECT_FALSE(Mox::UIManager::Instance().IsOpen("LevelView"));
  EXPECT_FALSE(Mox::UIManager::Instance().IsOpen("ExitLevelView"));
  EXPECT_FALSE(Mox::UIManager::Instance().IsOpen("SettleView")) << "leaving settles nothing";
}

TEST_F(PlayTest, CardsFillTheHeightBetweenTheRewardBarAndTheSpeedButtonWithoutOverlapping) {
  // Uses EXPECT, as the ASSERT macros cannot be used in a function that returns a value. A missing
  // object gives an empty rectangle, and the test goes on with the failure noted.
  const auto bounds = [](const char* path) {
    engine::SceneObject* go =
        engine::SceneObject::FindPath(std::string("GameRoot/GUI/UIRoot/ViewLayer/LevelView/") + path);
    EXPECT_NE(go, nullptr) << path;
    return go ? go->WorldBounds() : engine::Rect{};
  };
  for (LevelMode mode : {LevelMode::CardByOne, LevelMode::CardByTow, LevelMode::CardByFour}) {
    SCOPED_TRACE(ToInt(mode));
    StartLevel(mode);
    RunFor(0.6);
    const engine::Rect bar = bounds("RewardBar");
    const engine::Rect speed = bounds("Top/Speed");
    // A rectangle's y is its lower edge and y grows upward, so the space for the cards reaches
    // from the upper edge of the speed button to the lower edge of the reward bar.
    const float top = bar.y, bottom = speed.y + speed.height;
    std::vector<engine::Rect> cards;
    for (CardPanel* card : view()->Cards()) cards.push_back(card->Owner()->WorldBounds());
    // Each starts at the opposite end, so the first card replaces both values and the rest can
    // only widen the span.
    float low = top, high = bottom;
    for (size_t i = 0; i < cards.size(); ++i) {
      const engine::Rect& c = cards[i];
      EXPECT_GE(c.x, 0) << "card " << i;
      EXPECT_LE(c.x + c.width, 540) << "card " << i;
      EXPECT_LE(c.y + c.height, top) << "card " << i << " under the reward bar";
      EXPECT_GE(c.y, bottom) << "card " << i << " above the speed button";
      low = std::min(low, c.y);
      high = std::max(high, c.y + c.height);
      // Compares each pair once, six pairs for four cards. Cards that merely touch have an
      // intersection of zero width or height and pass.
      for (size_t j = 0; j < i; ++j) {
        const engine::Rect both = engine::Rect::Intersect(c, cards[j]);
        EXPECT_TRUE(both.width <= 0 || both.height <= 0) << "cards " << j << " and " << i << " overlap";
      }
    }
    // With 600 units between bar and button, for example, the cards have to span at least 480 from
    // the lowest edge to the highest.
    EXPECT_GE(high - low, 0.8f * (top - bottom)) << "the cards use most of the height between bar and button";
    level()->ExitLevel();
    Mox::UIManager::Instance().Close("LevelView");
    RunFor(0.5);
  }
}

TEST_F(PlayTest, ARewardDropLandingAfterTheLevelMovedOnTouchesNoOldCell) {
  StartLevel(LevelMode::CardByTow);
  model().RandomReward(RandomRewardType::Coin);  // the bar fills, then the rewards fly to their cells
  RunFor(0.6);
  // A new level before they land: its cards replace the old ones.
  ASSERT_TRUE(level()->PlayGame(LevelMode::CardByTow));
  // Long enough for the old level's rewards to finish their flights while the new cards are up.
  // Getting through this wait is the main check; the cell counts then show the new cards intact.
  RunFor(4);
  ASSERT_NE(view(), nullptr);
  for (CardPanel* card : view()->Cards()) EXPECT_EQ(card->cells().size(), 25u);
}

// Two bingos on one card whose lines share a cell: in the same frame (a tap and its star drop),
// while the first's lines still light up, or while its banner plays. Each line lights up in
// full, the shared cell ends at its full size, both bingos are answered, one turntable opens
// and the level goes on once its prize is taken.
TEST_F(PlayTest, OverlappingBingosOnOneCardEachCompleteAndTheLevelGoesOn) {
  struct Case {
    const char* name;
    double secondAfter;  // seconds between the two bingos
  };
  // The view gets a bingo one second after it is found. A second one at 1.4 s therefore falls 0.4
  // s into the lighting of the first, and one at 2.2 s falls into its banner.
  for (const Case& c : {Case{"same frame", 0}, Case{"while lines light", 1.4}, Case{"during the banner", 2.2}}) {
    SCOPED_TRACE(c.name);
    StartLevel(LevelMode::CardByOne);
    CardData& card = model().cards[0];
    CardPanel* panel = view()->Cards()[0];
    // Taken before anything is animated, because the pop changes the scale. An interrupted or
    // doubled pop on the shared cell would leave it at another size.
    const engine::Vec2 fullScale = panel->FindCell(card.Cell(1, 1).number)->Owner()->Find("Finish")->Transform().scale;
    // Row 1 and column 1 marked; they share the cell (1, 1), second in both lines.
    for (int i = 0; i < 5; ++i) {
      card.Cell(i, 1).state = CellState::Star;
      card.Cell(1, i).state = CellState::Star;
    }
    // The cell (0, 1) lies on row 1 but not on column 1, and column 0 is not full, so this finds
    // the row alone. Checking (1, 1) would report both lines in one bingo.
    model().CheckCardBingo(0, card.Cell(0, 1));  // the row
    RunFor(c.secondAfter);
    model().CheckCardBingo(0, card.Cell(1, 0));  // the column
    // Two lines leave the card one short of finished, which is why its mask has to be hidden again
    // later.
    ASSERT_EQ(card.record.size(), 2u);
    EXPECT_TRUE(level()->isPause);

    ASSERT_TRUE(RunUntil([&] { return Mox::UIManager::Instance().IsOpen("TurntableView"); }, 20))
        << "the turntable opens after both bingos; bingoAnimationTimes " << level()->bingoAnimationTimes;
    EXPECT_EQ(level()->bingoAnimationTimes, 0);
    EXPECT_FALSE(panel->IsPlayingBingo());
    for (const BingoLine& line : card.record)
      for (int32_t number : line) {
        engine::SceneObject* finish = panel->FindCell(number)->Owner()->Find("Finish");
        EXPECT_TRUE(finish->ActiveSelf()) << number;
        EXPECT_EQ(finish->Transform().scale, fullScale) << "cell " << number << " popped to its full size";
      }
    EXPECT_FALSE(panel->Owner()->Find("Mask")->ActiveSelf()) << "an unfinished card hides its mask again";

    // No button is pressed on the turntable: it goes on to the prize view by itself. The close
    // button is pressed only once that view has fully opened.
    ASSERT_TRUE(RunUntil(
        [&] {
          auto* prize = ViewOf<BigWinView>("BigWinView");
          return prize && prize->phase() == Mox::BaseUI::Phase::Opened;
        },
        20));
    engine::SceneObject::FindPath("GameRoot/GUI/UIRoot/ViewLayer/BigWinView/Panel/BtnClose")
        ->GetComponent<engine::Button>()
        ->Press();
    ASSERT_TRUE(RunUntil([&] { return !level()->isPause; }, 10)) << "pauseTimes " << level()->pauseTimes;
    // Pauses are counted, so one left over from either bingo would keep the draw stopped even
    // after the prize is taken.
    EXPECT_EQ(level()->pauseTimes, 0) << "every pause answered";
    const int drawn = model().ballTimes;
    ASSERT_TRUE(RunUntil([&] { return model().ballTimes > drawn; }, 8)) << "the draw goes on";
    EXPECT_FALSE(Mox::UIManager::Instance().IsOpen("TurntableView")) << "one turntable for both bingos";

    level()->ExitLevel();
    Mox::UIManager::Instance().Close("LevelView");
    RunFor(0.5);
  }
}

// The start banner is a label: READY, then GO!, in the player's language (not English art).
struct BannerCase {
  const char* language;
  const char* ready;
  const char* go;
};

// Adds a language case to the play fixture, so the same level start runs once for each case listed
// below.
class StartBannerTest : public PlayTest, public testing::WithParamInterface<BannerCase> {};

TEST_P(StartBannerTest, SaysReadyThenGoInThePlayersLanguage) {
  // The language is chosen before the level starts, so the view is built with it already in place.
  Mox::LanguageManager::Instance().ChangeLanguage(GetParam().language);
  ASSERT_TRUE(level()->PlayGame(LevelMode::CardByOne));
  ASSERT_TRUE(RunUntil([this] { return view() != nullptr; }, 2));
  engine::SceneObject* readyGo = engine::SceneObject::FindPath(std::string(kView) + "/ReadyGo");
  ASSERT_NE(readyGo, nullptr);
  auto* label = readyGo->GetComponent<engine::Label>();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(readyGo->GetComponent<engine::Image>(), nullptr) << "no word art";
  // The text changes between these two looks: at 0.3 s after the view appeared it is the first
  // word, at 1.0 s the second, with the banner still showing.
  RunFor(0.3);
  EXPECT_EQ(label->GetText(), GetParam().ready);
  RunFor(0.7);
  EXPECT_TRUE(readyGo->ActiveSelf());
  EXPECT_EQ(label->GetText(), GetParam().go);
  if (std::string(GetParam().language) == "Thai") Screenshot("level_go_thai.png");
}

// The language becomes part of the test's name, so a failure tells which one broke. Such names may
// hold only letters, digits and underscores, and each must be unique.
INSTANTIATE_TEST_SUITE_P(Languages, StartBannerTest,
                         testing::Values(BannerCase{"English", "READY", "GO!"}, BannerCase{"Thai", "พร้อม", "ไป!"},
                                         BannerCase{"Portuguese", "PREPARAR", "JÁ!"},
                                         BannerCase{"Indonesian", "SIAP", "MULAI!"},
                                         BannerCase{"Chinese", "准备", "开始！"}),
                         [](const auto& tested) { return std::string(tested.param.language); });

TEST_F(PlayTest, BackInALevelOpensTheExitDialogAndBackAgainKeepsPlaying) {
  ASSERT_TRUE(level()->PlayGame(LevelMode::CardByOne));
  ASSERT_TRUE(RunUntil([this] { return model().ballTimes == 1; }, 4));
  // True means the key was used up. The first press opens the dialog over the level, and the
  // second goes to the dialog, the topmost view, and closes it just as its continue button does.
  EXPECT_TRUE(Mox::UIManager::Instance().OnBackKey());
  RunFor(0.5);
  ASSERT_TRUE(Mox::UIManager::Instance().IsOpen("ExitLevelView"));
  EXPECT_TRUE(Mox::UIManager::Instance().IsOpen("LevelView")) << "the level is not left without asking";
  EXPECT_TRUE(Mox::UIManager::Instance().OnBackKey());
  RunFor(0.5);
  EXPECT_FALSE(Mox::UIManager::Instance().IsOpen("ExitLevelView"));
  EXPECT_TRUE(Mox::UIManager::Instance().IsOpen("LevelView"));
  EXPECT_FALSE(level()->isPause) << "the draw goes on";
}
