// The called-numbers board: opened by a tap on the ball row, it lights every number drawn this
// level in its letter's column (the newest ringed) and counts them; the draw goes on under it
// and each new ball lights at once; it closes by its button, a tap beside it or the Back key,
// before Back asks to leave the level; a table with longer columns still fits its grid.
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "framework/localisation/LanguageManager.h"
#include "game/bingo/CalledBoard.h"
#include "game/common/config/ConfigManager.h"
#include "tests/game/bingo/PlayFixture.h"

#include <set>

using playtest::PlayTest;

namespace {

constexpr const char* kLevel = "GameRoot/GUI/UIRoot/ViewLayer/LevelView/";

class CalledBoardTest : public PlayTest {
 protected:
  CalledBoard* board() const { return view() ? view()->calledBoard() : nullptr; }
  bool TapPath(const std::string& path) {
    engine::SceneObject* go = engine::SceneObject::FindPath(kLevel + path);
    if (!go) return false;
    const bool tapped = testsupport::PlayerTap(app, go);
    RunFor(0.1);
    return tapped;
  }
  int Marked() const {
    int marked = 0;
    for (const auto& column : model().cards[0].cells)
      for (const CellData& cell : column) marked += cell.IsMarked() ? 1 : 0;
    return marked;
  }
  // What the board shows for every number of the table: lit or not, and the newest.
  void ExpectShows(const std::vector<int32_t>& drawn) {
    const std::set<int32_t> lit(drawn.begin(), drawn.end());
    const ColumnRanges& columns = ConfigManager::Instance().cardConfig().Ranges();
    for (const auto& range : columns.columns)
      for (int n = range.min; n <= range.max; ++n) {
        engine::SceneObject* cell = board()->CellOf(n);
        ASSERT_NE(cell, nullptr) << n;
        EXPECT_EQ(cell->GetComponent<engine::Image>()->Enabled(), lit.count(n) == 1) << n;
        EXPECT_EQ(cell->Find("Ring")->ActiveInHierarchy(), n == drawn.back()) << n;
      }
    EXPECT_EQ(engine::SceneObject::FindPath(std::string(kLevel) + "CalledBoard/Panel/Count")
                  ->GetComponent<engine::Label>()
                  ->GetText(),
              fmt::format("{} balls called", drawn.size()));
  }
};

TEST_F(CalledBoardTest, TheBallRowOpensTheBoardOfEveryBallDrawnWhileTheDrawGoesOn) {
  StartLevel(LevelMode::CardByOne);
  ASSERT_TRUE(RunUntil([this] { return model().ballTimes == 4; }, 30));
  ASSERT_NE(board(), nullptr);
  EXPECT_FALSE(board()->IsOpen());
  ASSERT_TRUE(TapPath("BallRow"));
  ASSERT_TRUE(board()->IsOpen());
  EXPECT_FALSE(level()->isPause) << "the board pauses nothing";
  EXPECT_FALSE(Mox::UIManager::Instance().IsPause());
  ExpectShows(model().matchs);

  // Each column holds exactly its letter's numbers, top to bottom.
  const ColumnRanges& columns = ConfigManager::Instance().cardConfig().Ranges();
  for (const auto& range : columns.columns) {
    const engine::Rect first = board()->CellOf(range.min)->WorldBounds();
    const engine::Rect last = board()->CellOf(range.max)->WorldBounds();
    EXPECT_FLOAT_EQ(first.Center().x, last.Center().x);
    EXPECT_GT(first.y, last.y);
  }
  EXPECT_LT(board()->CellOf(columns.columns[0].min)->WorldBounds().x,
            board()->CellOf(columns.columns[4].min)->WorldBounds().x);

  // Balls keep coming under it and light at once.
  const int before = model().ballTimes;
  ASSERT_TRUE(RunUntil([&] { return model().ballTimes == before + 2; }, 30)) << "the draw goes on";
  EXPECT_TRUE(board()->IsOpen());
  ExpectShows(model().matchs);
  EXPECT_EQ(board()->Newest(), model().matchs.back());

  // A tap on a cell of the board takes nothing beneath it.
  const int marked = Marked();
  EXPECT_TRUE(TapPath(fmt::format("CalledBoard/Panel/Grid/N{}", model().matchs.back())));
  EXPECT_TRUE(board()->IsOpen());
  EXPECT_EQ(Marked(), marked) << "the card under the board took no tap";

  ASSERT_TRUE(TapPath("CalledBoard/Panel/BtnClose"));
  EXPECT_FALSE(board()->IsOpen());
  EXPECT_FALSE(level()->isPause);
  Screenshot("called_board_closed.png");
}

TEST_F(CalledBoardTest, ATapBesideThePanelOrBackClosesItBeforeBackAsksToLeave) {
  StartLevel(LevelMode::CardByTow);
  ASSERT_TRUE(TapPath("BallRow"));
  ASSERT_TRUE(board()->IsOpen());
  engine::SceneObject* dim = engine::SceneObject::FindPath(std::string(kLevel) + "CalledBoard/Dim");
  const engine::Rect panel = engine::SceneObject::FindPath(std::string(kLevel) + "CalledBoard/Panel")->WorldBounds();
  const engine::Rect screen = dim->WorldBounds();
  ASSERT_GT(screen.y + screen.height, panel.y + panel.height) << "room above the panel";
  // A finger above the panel.
  const engine::Vec2 above{panel.Center().x, (panel.y + panel.height + screen.y + screen.height) / 2};
  ASSERT_EQ(app.Service<engine::InputDispatcher>().HitTest(above), dim);
  app.Service<engine::InputDispatcher>().TapAt(above);
  RunFor(0.1);
  EXPECT_FALSE(board()->IsOpen()) << "a tap beside the panel closes it";

  ASSERT_TRUE(TapPath("BallRow"));
  ASSERT_TRUE(board()->IsOpen());
  EXPECT_TRUE(Mox::UIManager::Instance().OnBackKey());
  RunFor(0.5);
  EXPECT_FALSE(board()->IsOpen());
  EXPECT_FALSE(Mox::UIManager::Instance().IsOpen("ExitLevelView")) << "Back closes the board first";
  EXPECT_TRUE(Mox::UIManager::Instance().OnBackKey());
  RunFor(0.5);
  EXPECT_TRUE(Mox::UIManager::Instance().IsOpen("ExitLevelView"));
}

TEST_F(CalledBoardTest, LongerColumnsOfAnotherTableStillFitTheGrid) {
  StartLevel(LevelMode::CardByOne);
  ColumnRanges wide;
  for (int c = 0; c < 5; ++c) wide.columns[static_cast<size_t>(c)] = {c * 20 + 1, c * 20 + 20};
  board()->Open(wide, {1, 40, 100});
  const engine::Rect grid =
      engine::SceneObject::FindPath(std::string(kLevel) + "CalledBoard/Panel/Grid")->WorldBounds();
  for (int n = 1; n <= 100; ++n) {
    engine::SceneObject* cell = board()->CellOf(n);
    ASSERT_NE(cell, nullptr) << n;
    const engine::Rect r = cell->WorldBounds();
    const engine::Vec2 c = r.Center();
    EXPECT_TRUE(grid.Contains(c)) << n;
    EXPECT_LE(r.height, grid.height / 20 + 0.01f) << n;
  }
  EXPECT_TRUE(board()->IsLit(100));
  EXPECT_FALSE(board()->IsLit(99));
  EXPECT_EQ(board()->Newest(), 100);
}

// Screenshots of the open board in two scripts, looked at by hand.
TEST_F(CalledBoardTest, TheBoardInEnglishAndThai) {
  for (const char* language : {"English", "Thai"}) {
    Mox::LanguageManager::Instance().ChangeLanguage(language);
    StartLevel(LevelMode::CardByFour);
    ASSERT_TRUE(RunUntil([this] { return model().ballTimes >= 9; }, 90))
        << language << " " << model().ballTimes << " pause " << level()->isPause;
    ASSERT_TRUE(TapPath("BallRow"));
    RunFor(0.2);
    Screenshot(fmt::format("called_board_{}.png", language));
    EXPECT_TRUE(TapPath("CalledBoard/Panel/BtnClose"));
    level()->ExitLevel();
    Mox::UIManager::Instance().Close("LevelView");
    RunFor(0.6);
  }
}

}  // namespace
