// Every text of the game's views reads well in all five languages, with the largest amounts
// the tables can give: the main view, settings, shop, sign-in, tasks, the lucky cards, the
// tutorial, the fly box reward, the level on one, two and four cards, the exit dialog, the
// prize wheel, the big win and the settlement are drawn offscreen at the canvas's size and
// every text drawn is checked (tests/support/TextFitCheck.h: it fits its rect, no word is
// broken, amounts are drawn at 18 px or more), along with the places where a text met its
// neighbours: the scratch entrance's label and its finger and badge, the fly box title and the
// close button, the language button's name on one line. Each frame is saved for the contact
// sheets (tools/ui/view-sheets.sh).
#include "engine/ui/Label.h"
#include "framework/localisation/LanguageManager.h"
#include "game/bingo/BigWinView.h"
#include "game/common/Constant.h"
#include "sdk/infra/LanguagesTool.h"
#include "sdk/infra/MoxUnitFormat.h"
#include "tests/game/bingo/PlayFixture.h"
#include "tests/support/TextFitCheck.h"

#include <algorithm>
#include <cctype>

using playtest::PlayTest;

namespace {

constexpr const char* kViewLayer = "GameRoot/GUI/UIRoot/ViewLayer/";

class ViewTextFitTest : public PlayTest, public ::testing::WithParamInterface<const char*> {
 protected:
  // Drawn at the canvas's own size, so that a pixel is a canvas unit.
  engine::Vec2 ScreenSize() const override { return {720, 1280}; }
  void SetUp() override {
    PlayTest::SetUp();
    Mox::SDK::LanguagesTool::ResetInstance();
    Mox::SDK::LanguagesTool::Instance().Initialize();
  }
  void TearDown() override {
    Mox::SDK::LanguagesTool::ResetInstance();
    PlayTest::TearDown();
  }
  void SetLanguage(const char* language) {
    Mox::LanguageManager::Instance().ChangeLanguage(language);
    Mox::SDK::LanguagesTool::Instance().ChangeLanguage(language);
    language_ = language;
  }

  // Lets the views settle, draws a frame, reports every text that does not read well and saves
  // the frame. `before` runs just before that frame.
  std::vector<testsupport::DrawnText> CheckFrame(const std::string& what,
                                                 const std::function<void()>& before = nullptr) {
    RunFor(0.8);
    if (before) before();
    Step();
    std::vector<testsupport::DrawnText> texts = testsupport::ExpectTextsReadWell(*sdl, what + " in " + language_);
    std::string name;
    for (char c : what) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '-';
    testsupport::SaveViewShot(*sdl, language_, fmt::format("{:02}-{}", ++shots_, name));
    return texts;
  }

  // Whether the world rects of two objects of the view layer overlap.
  static bool Overlap(const std::string& a, const std::string& b) {
    engine::SceneObject* x = engine::SceneObject::FindPath(kViewLayer + a);
    engine::SceneObject* y = engine::SceneObject::FindPath(kViewLayer + b);
    EXPECT_TRUE(x && y) << a << " / " << b;
    if (!x || !y) return false;
    const engine::Rect both = engine::Rect::Intersect(x->WorldBounds(), y->WorldBounds());
    return both.width > 0 && both.height > 0;
  }

  static engine::Label* LabelAt(const std::string& path) {
    engine::SceneObject* go = engine::SceneObject::FindPath(kViewLayer + path);
    return go ? go->GetComponent<engine::Label>() : nullptr;
  }

  // The largest values of a column of a keyed table, optionally over the rows where another
  // column has a value.
  static double TableMax(const char* asset, const char* column, const char* whereColumn = nullptr, int whereValue = 0) {
    double best = 0;
    const std::optional<nlohmann::ordered_json> table = engine::Assets::LoadJson(asset);
    if (!table) return best;
    for (const auto& [key, row] : table->items())
      if (!whereColumn || row.value(whereColumn, -1) == whereValue) best = std::max(best, row.value(column, 0.0));
    return best;
  }

  std::string language_;
  int shots_ = 0;
};

}  // namespace

TEST_P(ViewTextFitTest, EveryViewFitsItsTexts) {
  // The largest settlement: the best base reward under the best gear; the largest prizes of
  // the wheel, doubled.
  const double settle = TableMax("Config/LevelReward", "MaxReward") * 5;
  TurntablePrize cash{8, static_cast<int32_t>(TableMax("Config/TurntableConfig", "Reward", "RewardType", 2)), 2,
                      "Ic_cash_b", "Ic_diamond_b"};
  TurntablePrize coin{7, static_cast<int32_t>(TableMax("Config/TurntableConfig", "Reward", "RewardType", 1)), 1,
                      "Ic_coins_b", "Ic_coins_b"};
  ASSERT_GT(settle, 0);
  ASSERT_GT(cash.Reward, 0);

  SetLanguage(GetParam());
  auto& ui = Mox::UIManager::Instance();

  ui.Show("MainView");
  // The calendar opens by itself over the main view in its turn; it is checked with the main
  // view and then closed, as a player would, so that the later views get their turns.
  ASSERT_TRUE(RunUntil([&ui] { return ui.IsOpen("SigninView"); }, 3)) << "the calendar opens by itself";
  CheckFrame("MainView");
  ui.Close("SigninView");
  RunFor(0.5);
  // The scratch entrance's label stands clear of its blinking finger and of its badge.
  EXPECT_FALSE(Overlap("MainView/BtnScratch/Text", "MainView/BtnScratch/Finger"));
  EXPECT_FALSE(Overlap("MainView/BtnScratch/Text", "MainView/BtnScratch/Redot"));
  EXPECT_FALSE(Overlap("MainView/BtnScratch/Finger", "MainView/BtnScratch/Redot"));
  for (const char* popup : {"SettingView", "ShopView", "SigninView", "TaskView", "LuckCardView", "GuideView"}) {
    ui.Show(popup);
    if (std::string_view(popup) == "LuckCardView") RunFor(8);  // dealt, turned face down and shuffled
    const std::vector<testsupport::DrawnText> texts = CheckFrame(popup);
    if (std::string_view(popup) == "SettingView") {
      // The language's own name, the longest being "Bahasa Indonesia", on one line.
      const std::string name = Mox::LanguageManager::Instance().GetText("10056");
      const testsupport::DrawnText* drawn = testsupport::FindDrawn(texts, name);
      ASSERT_NE(drawn, nullptr) << name;
      EXPECT_EQ(drawn->fit.lines, 1) << name;
    }
    ui.Close(popup);
    RunFor(0.5);
  }
  // The fly box's offer at the table's largest amount; its title clear of the close button.
  const double flyBox = TableMax("Config/FlyBox", "MaxReward");
  ASSERT_GT(flyBox, 0);
  ui.Show("FlyBoxRewardView");
  CheckFrame("FlyBoxRewardView", [flyBox] {
    if (engine::Label* l = LabelAt("FlyBoxRewardView/Panel/LblReward"))
      l->SetText(Mox::SDK::MoxUnitFormat::ToAuditCash(engine::Money::FromDecimal(flyBox).value(), true, "+", ""));
  });
  EXPECT_FALSE(Overlap("FlyBoxRewardView/Panel/Title/Text", "FlyBoxRewardView/Panel/BtnClose"));
  ui.Close("FlyBoxRewardView");
  RunFor(0.5);
  ui.Close("MainView");
  RunFor(0.5);

  for (LevelMode mode : {LevelMode::CardByOne, LevelMode::CardByTow, LevelMode::CardByFour}) {
    StartLevel(mode);
    CheckFrame(fmt::format("LevelView on {} card(s)", Constant::TicketCostOf(mode)));
    if (mode != LevelMode::CardByFour) {
      ui.Close("LevelView");
      RunFor(0.5);
    }
  }
  ui.Show("ExitLevelView");
  CheckFrame("ExitLevelView");
  ui.Close("ExitLevelView");
  RunFor(0.5);

  ui.Show("TurntableView");
  CheckFrame("TurntableView");
  ui.Close("TurntableView");
  RunFor(0.5);
  for (const TurntablePrize& prize : {cash, coin}) {
    ui.Show<BigWinView>("BigWinView", [prize](BigWinView* v) { v->SetParams(prize); });
    CheckFrame(fmt::format("BigWinView with {}", BigWinView::PrizeTexts(prize).doubled));
    ui.Close("BigWinView");
    RunFor(0.5);
  }

  level()->Settle();
  // The settlement opens by itself: in its turn, after the last press and any earlier view.
  ASSERT_TRUE(RunUntil([this] { return ViewOf<SettleView>("SettleView") != nullptr; }, 3)) << "the settlement opens";
  const std::string most =
      Mox::SDK::MoxUnitFormat::ToAuditCash(engine::Money::FromDecimal(settle).value(), true, "+", "");
  CheckFrame("SettleView with " + most, [&most] {
    for (const char* path :
         {"SettleView/Panel/BaseReward", "SettleView/Panel/Reward", "SettleView/Panel/BtnDouble/Multiple"})
      if (engine::Label* l = LabelAt(path)) l->SetText(most);
  });
  ui.Close("SettleView");
  ui.Close("LevelView");
  RunFor(1);
}

INSTANTIATE_TEST_SUITE_P(Languages, ViewTextFitTest,
                         ::testing::Values("English", "Portuguese", "Indonesian", "Thai", "Chinese"),
                         [](const ::testing::TestParamInfo<const char*>& language) {
                           return std::string(language.param);
                         });
