// The comfort settings in the game itself, drawn offscreen: the colour-blind marks (a ring of
// corner brackets on a drawn cell waiting for a tap, a tick on a marked one, nothing on other
// cells), large text over the main view, the settings and a four-card level in five languages
// (no label shrinks, none that fitted overflows, the labels with room grow), and reduced motion
// playing a level to its settlement with the same balances as full motion. Screenshots of the
// settings and of a level with each option on, in English and Thai, land in
// test-screenshots/comfort/.
#include "engine/time/Time.h"
#include "engine/tween/Motion.h"
#include "engine/ui/TextSize.h"
#include "framework/localisation/LanguageManager.h"
#include "game/bingo/BigWinView.h"
#include "game/bingo/CardPanel.h"
#include "game/features/settings/SettingsCtrl.h"
#include "sdk/infra/LanguagesTool.h"
#include "tests/game/bingo/PlayFixture.h"

#include <filesystem>
#include <map>

using playtest::PlayTest;

namespace {

class ComfortLevelTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    if (HasFatalFailure()) return;
    Mox::SDK::LanguagesTool::ResetInstance();
    Mox::SDK::LanguagesTool::Instance().Initialize();
  }
  void TearDown() override {
    Mox::SDK::LanguagesTool::ResetInstance();
    PlayTest::TearDown();
  }
  static SettingsCtrl& settings() { return *SettingsCtrl::Get(); }
  static void SetLanguage(const char* language) {
    Mox::LanguageManager::Instance().ChangeLanguage(language);
    Mox::SDK::LanguagesTool::Instance().ChangeLanguage(language);
  }
  // Runs until a drawn number waits on card 0 unmarked; its cell object.
  engine::SceneObject* WaitingCell() {
    engine::SceneObject* found = nullptr;
    EXPECT_TRUE(RunUntil(
        [&] {
          for (int32_t number : model().matchs) {
            const CellData* cell = model().cards[0].FindCell(number);
            if (!cell || cell->IsMarked()) continue;
            engine::SceneObject* go = engine::SceneObject::FindPath(CellPath(0, number));
            if (go && go->GetComponent<Cell>()->IsTipShown()) found = go;
            if (found) return true;
          }
          return false;
        },
        40));
    return found;
  }
  static bool Shown(engine::SceneObject* cell, const char* part) {
    engine::SceneObject* o = cell->Find(part);
    EXPECT_NE(o, nullptr) << part;
    return o && o->ActiveSelf();
  }
  std::string Shot(const std::string& name) {
    Step();
    const std::filesystem::path path =
        std::filesystem::path(BINGO_BINARY_DIR) / "test-screenshots" / "comfort" / (name + ".png");
    std::filesystem::create_directories(path.parent_path());
    EXPECT_TRUE(sdl->SaveScreenshot(path.string())) << path;
    return path.string();
  }
  // Each text drawn now, by the order it is drawn in, with how the renderer fits it.
  std::vector<std::pair<std::string, engine::SdlRenderer::TextFit>> Texts() {
    Step();
    std::vector<std::pair<std::string, engine::SdlRenderer::TextFit>> out;
    for (const engine::DrawCommand& command : sdl->LastList().commands) {
      const auto* text = std::get_if<engine::DrawText>(&command);
      if (!text) continue;
      std::string all;
      for (const engine::TextRun& run : text->runs) all += run.text;
      if (!all.empty()) out.emplace_back(all, sdl->FitText(*text));
    }
    return out;
  }
  // The screen's texts at the normal size and then at the large one: none smaller, none that
  // fitted overflowing, and at least `grown` of them larger.
  void CheckLarge(const std::string& what, size_t grown) {
    settings().SetTextSize(TextSizeChoice::Normal);
    const auto normal = Texts();
    settings().SetTextSize(TextSizeChoice::Large);
    const auto large = Texts();
    ASSERT_EQ(normal.size(), large.size()) << what;
    size_t larger = 0;
    for (size_t i = 0; i < normal.size(); ++i) {
      const auto& [text, before] = normal[i];
      const auto& after = large[i].second;
      EXPECT_GE(after.pixelSize, before.pixelSize) << what << ": \"" << text << "\" shrank";
      if (!before.overflows) {
        EXPECT_FALSE(after.overflows) << what << ": \"" << text << "\" overflows at the large size";
      }
      if (after.pixelSize > before.pixelSize) ++larger;
    }
    EXPECT_GE(larger, grown) << what << ": the large size shows";
  }
};

}  // namespace

TEST_F(ComfortLevelTest, DrawnCellsWearARingAndMarkedCellsATickWhileTheMarksAreOn) {
  for (const bool marks : {true, false}) {
    SCOPED_TRACE(marks ? "marks on" : "marks off");
    settings().SetClearMarks(marks);
    StartLevel(LevelMode::CardByOne);
    engine::SceneObject* cell = WaitingCell();
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(cell->GetComponent<Cell>()->IsTipShown());
    EXPECT_EQ(Shown(cell, "Ring"), marks);
    EXPECT_FALSE(Shown(cell, "Check"));
    int undrawn = 0;
    for (const auto& [number, ref] : view()->Cards().front()->cells()) {
      Cell* other = ref.Get();
      if (!other || other->IsTipShown() || other->data()->IsMarked()) continue;
      ++undrawn;
      EXPECT_FALSE(Shown(other->Owner(), "Ring")) << number << " was not drawn";
    }
    EXPECT_GT(undrawn, 0);

    ASSERT_TRUE(testsupport::PlayerTap(app, cell));
    Step();
    EXPECT_TRUE(Shown(cell, "Star"));
    EXPECT_FALSE(Shown(cell, "Ring")) << "a marked cell no longer waits";
    EXPECT_EQ(Shown(cell, "Check"), marks);
    Mox::UIManager::Instance().Close("LevelView");
    RunFor(0.5);
  }
}

TEST_F(ComfortLevelTest, LargeTextGrowsWhereItFitsInEveryLanguage) {
  auto& ui = Mox::UIManager::Instance();
  for (const char* language : {"English", "Portuguese", "Indonesian", "Thai", "Chinese"}) {
    SCOPED_TRACE(language);
    SetLanguage(language);
    ui.Show("MainView");
    RunFor(0.8);
    CheckLarge("MainView", 3);
    ui.Show("SettingView");
    RunFor(0.8);
    CheckLarge("SettingView", 4);
    ui.Close("SettingView");
    RunFor(0.5);
    ui.Close("MainView");
    RunFor(0.5);
    StartLevel(LevelMode::CardByFour);
    RunFor(0.8);
    CheckLarge("LevelView on four cards", 3);
    ui.Close("LevelView");
    RunFor(0.5);
    settings().SetTextSize(TextSizeChoice::Normal);
  }
}

TEST_F(ComfortLevelTest, ReducedMotionPlaysALevelToItsSettlementCreditingAsFullMotionDoes) {
  // The same seeded level in full and in reduced motion. Draws from the shared stream (cash
  // amounts, the wheel's prize) follow the game's timing, which the shorter animations move,
  // so cash amounts may differ; the coins, the number of credits and the bingos may not.
  struct End {
    int coins = 0;
    int cashCredits = 0;
    int bingos = 0;
    bool operator==(const End&) const = default;
  };
  std::map<bool, End> ends;
  for (const bool reduced : {false, true}) {
    SCOPED_TRACE(reduced ? "reduced motion" : "full motion");
    engine::Random::Shared().Seed(4242);
    settings().SetReducedMotion(reduced);
    EXPECT_EQ(engine::Motion::Reduced(), reduced);
    const int coins = user().coin();
    const int bingos = model().bingoTotal();
    engine::Money cash = user().cash();
    End& end = ends[reduced];
    StartLevel(LevelMode::CardByFour);
    ASSERT_TRUE(RunUntil(
        [&] {
          auto& ui = Mox::UIManager::Instance();
          if (BigWinView* prize = ViewOf<BigWinView>("BigWinView");
              prize && prize->phase() == Mox::BaseUI::Phase::Opened)
            prize->OnClickClose();
          else if (!ui.IsOpen("TurntableView") && !ui.IsOpen("BigWinView") && !ui.IsOpen("SettleView"))
            TapDrawnNumbers();
          if (user().cash() != cash) {
            EXPECT_GT(user().cash(), cash) << "cash only grows in a level";
            ++end.cashCredits;
            cash = user().cash();
          }
          return ViewOf<SettleView>("SettleView") != nullptr;
        },
        400))
        << "the level reaches its settlement";
    end.coins = user().coin() - coins;
    end.bingos = model().bingoTotal() - bingos;
    Mox::UIManager::Instance().Close("SettleView");
    Mox::UIManager::Instance().Close("LevelView");
    RunFor(1);
  }
  EXPECT_GT(ends[false].cashCredits, 0);
  EXPECT_EQ(ends[true], ends[false]) << "only the animation changes";
}

TEST_F(ComfortLevelTest, ScreenshotsOfEachOptionInEnglishAndThai) {
  auto& ui = Mox::UIManager::Instance();
  for (const char* language : {"English", "Thai"}) {
    SetLanguage(language);
    const std::string lang = language;
    settings().SetTextSize(TextSizeChoice::Large);
    settings().SetReducedMotion(true);
    ui.Show("SettingView");
    RunFor(0.8);
    Shot(lang + "-settings-all-on");
    ui.Close("SettingView");
    RunFor(0.5);
    settings().SetReducedMotion(false);
    settings().SetTextSize(TextSizeChoice::Normal);

    struct Option {
      const char* name;
      TextSizeChoice size;
      bool reduced, marks;
    };
    for (const Option& o : {Option{"large-text", TextSizeChoice::Large, false, false},
                            Option{"reduced-motion", TextSizeChoice::Normal, true, false},
                            Option{"marks", TextSizeChoice::Normal, false, true}}) {
      settings().SetTextSize(o.size);
      settings().SetReducedMotion(o.reduced);
      settings().SetClearMarks(o.marks);
      StartLevel(LevelMode::CardByOne);
      engine::SceneObject* cell = WaitingCell();
      ASSERT_NE(cell, nullptr);
      RunFor(1.5);
      TapDrawnNumbers();  // marked cells beside the next waiting one
      WaitingCell();
      RunFor(0.3);
      Shot(lang + "-level-" + o.name);
      ui.Close("LevelView");
      RunFor(0.5);
    }
    settings().SetTextSize(TextSizeChoice::Normal);
    settings().SetReducedMotion(false);
    settings().SetClearMarks(true);
  }
}
