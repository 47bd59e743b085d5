// Every text of the game's views fits its label, in all five languages, with the largest
// amounts the tables can give: the main view, settings, shop, the level on one, two and four
// cards, the exit dialog, the prize wheel, the big win and the settlement are drawn offscreen
// and every text drawn is checked: no line wider than its rect, more than one line only within
// its height, no word (and so no number or amount) broken between characters.
#include "engine/ui/Label.h"
#include "framework/localisation/LanguageManager.h"
#include "game/bingo/BigWinView.h"
#include "game/common/Constant.h"
#include "sdk/infra/LanguagesTool.h"
#include "sdk/infra/MoxUnitFormat.h"
#include "tests/game/bingo/PlayFixture.h"

#include <algorithm>

using playtest::PlayTest;

namespace {

constexpr const char* kViewLayer = "GameRoot/GUI/UIRoot/ViewLayer/";

class ViewTextFitTest : public PlayTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    Mox::SDK::LanguagesTool::Instance().Initialize();
  }
  void SetLanguage(const char* language) {
    Mox::LanguageManager::Instance().ChangeLanguage(language);
    Mox::SDK::LanguagesTool::Instance().ChangeLanguage(language);
    language_ = language;
  }

  // Lets the views settle, draws a frame and reports every text that does not fit. `before`
  // runs just before that frame.
  void CheckFrame(const std::string& what, const std::function<void()>& before = nullptr) {
    RunFor(0.8);
    if (before) before();
    Step();
    for (const engine::DrawCommand& command : sdl->LastList().commands) {
      const auto* text = std::get_if<engine::DrawText>(&command);
      if (!text) continue;
      std::string all;
      for (const engine::TextRun& run : text->runs) all += run.text;
      if (all.empty()) continue;
      const engine::SdlRenderer::TextFit fit = sdl->FitText(*text);
      const float w = (text->corners[3] - text->corners[0]).Length() * sdl->OutputSize().x / 540.f;
      const float h = (text->corners[1] - text->corners[0]).Length() * sdl->OutputSize().y / 960.f;
      EXPECT_FALSE(fit.overflows) << what << " in " << language_ << ": \"" << all << "\" at " << fit.pixelSize
                                  << " px makes " << fit.lines << " line(s) " << fit.width << " x " << fit.height
                                  << " px in a " << w << " x " << h << " px rect";
      EXPECT_FALSE(fit.brokeWord) << what << " in " << language_ << ": \"" << all << "\" is broken inside a word";
    }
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
  CheckFrame("MainView");
  for (const char* popup : {"SettingView", "ShopView"}) {
    ui.Show(popup);
    CheckFrame(popup);
    ui.Close(popup);
    RunFor(0.5);
  }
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
  RunFor(0.6);
  ASSERT_NE(ViewOf<SettleView>("SettleView"), nullptr);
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
