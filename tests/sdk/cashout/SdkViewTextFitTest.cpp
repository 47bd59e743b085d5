// The SDK's views read well in all five languages with the shipped cash-out table's largest
// amounts: the cash-out view with a queued, a conditioned and locked gears (balance against
// amount), the accelerate game, the account form, the two announcements, the rate-us prompt
// and the slot's reward view are drawn offscreen and every text
// is checked (tests/support/TextFitCheck.h), along with the places where a text met its
// surroundings: the ribbon titles on one line within their ribbon's face, and the
// accelerate view's footnote. Each frame is saved for the contact sheets.
#include "engine/assets/Assets.h"
#include "engine/scene/SceneObject.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiSetup.h"
#include "sdk/cashout/MoxWithdrawModel.h"
#include "sdk/core/MoxSDKHelper.h"
#include "sdk/core/SDKStartup.h"
#include "sdk/infra/LanguagesTool.h"
#include "sdk/infra/SDKUIManager.h"
#include "tests/sdk/cashout/WithdrawFixture.h"
#include "tests/support/TextFitCheck.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

using namespace engine::money_literals;
using namespace Mox::SDK;

namespace {

const std::string kViews = "MoxSDK/Views/";

std::string ShippedTable() {
  std::ifstream in(std::string(BINGO_SOURCE_DIR) + "/resources/MoxSDK/Configs/WithdrawConfig.json");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class SdkViewTextFitTest : public cashouttest::WithdrawFixture, public ::testing::WithParamInterface<const char*> {
 protected:
  SdkViewTextFitTest() { keepViews = true; }

  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    WithdrawFixture::SetUp();
    const std::string table = ShippedTable();
    ASSERT_FALSE(table.empty());
    Begin(Local(2025, 6, 10, 9), table);
    auto renderer = engine::SdlRenderer::Create({engine::SdlRendererOptions::Mode::Offscreen, {720, 1280}});
    ASSERT_NE(renderer, nullptr);
    sdl_ = renderer.get();
    app_->InstallService<engine::Renderer>(std::move(renderer));
    engine::InstallUi(*app_);
    app_->GetScene().SetScreenSize({720, 1280});
    SDKStartup::instance()->simulationAd = true;
    language_ = GetParam();
    LanguagesTool::Instance().ChangeLanguage(language_);
  }

  // Lets the views settle, draws a frame, checks its texts and saves it.
  std::vector<testsupport::DrawnText> CheckFrame(const std::string& what) {
    Run(0.8, 0.05);
    std::vector<testsupport::DrawnText> texts = testsupport::ExpectTextsReadWell(*sdl_, what + " in " + language_);
    testsupport::SaveViewShot(*sdl_, language_, "sdk-" + std::to_string(++shots_) + "-" + what);
    return texts;
  }
  static engine::Label* LabelAt(const std::string& path) {
    engine::SceneObject* o = engine::SceneObject::FindPath(kViews + path);
    return o ? o->GetComponent<engine::Label>() : nullptr;
  }
  // The drawn form of the label at `path`, which must be in `texts`.
  static const testsupport::DrawnText* Drawn(const std::vector<testsupport::DrawnText>& texts,
                                             const std::string& path) {
    engine::Label* l = LabelAt(path);
    EXPECT_NE(l, nullptr) << path;
    const testsupport::DrawnText* d = l ? testsupport::FindDrawn(texts, l->GetText()) : nullptr;
    EXPECT_NE(d, nullptr) << path;
    return d;
  }
  // A ribbon's title: on one line, and its rect within the ribbon's face (the folded ends
  // take about 53 units a side).
  static void ExpectOnRibbon(const std::vector<testsupport::DrawnText>& texts, const std::string& ribbon,
                             const std::string& title) {
    const testsupport::DrawnText* d = Drawn(texts, ribbon + "/" + title);
    if (d) {
      EXPECT_EQ(d->fit.lines, 1) << title;
    }
    engine::SceneObject* r = engine::SceneObject::FindPath(kViews + ribbon);
    engine::SceneObject* t = engine::SceneObject::FindPath(kViews + ribbon + "/" + title);
    ASSERT_TRUE(r && t);
    const float scale = r->WorldBounds().width / r->LocalRect().width;
    const float face = r->WorldBounds().width - 2 * 53 * scale;
    EXPECT_LE(t->WorldBounds().width, face + 0.5f) << ribbon;
  }

  engine::SdlRenderer* sdl_ = nullptr;
  std::string language_;
  int shots_ = 0;
};

}  // namespace

TEST_P(SdkViewTextFitTest, CashOutAccelerateAndSlotRewardReadWell) {
  // Gear 1 queued, gear 2 with its first condition, the others locked with a balance short of
  // the largest amount by a cent.
  ASSERT_TRUE(Model().SetAccountInfo("Ann", "ann@example.org", "acc", WithdrawMode::ModeOne));
  User().SetCash(User().cash() + 3_cash);
  ASSERT_TRUE(Model().WithdrawGears(1, WithdrawMode::ModeOne));
  ASSERT_TRUE(Model().WithdrawGears(2, WithdrawMode::ModeOne));
  GearsInfo queued = Gear(1);
  queued.state = GearsState::QueueUp;
  queued.ranking = 99999;
  queued.minutes = 99 * 24 * 60;
  Model().SetGearsData(1, queued, true);
  User().SetCash(engine::Money::FromDecimal(999.99).value());

  MoxSDKHelper::Instance().ShowWithdraw();
  CheckFrame("WithdrawView");

  engine::SceneObject* accelerate =
      engine::SceneObject::FindPath(kViews + "WithdrawView/Container/Gear1/PnlAccelerate/BtnAccelerate");
  ASSERT_NE(accelerate, nullptr);
  accelerate->GetComponent<engine::Button>()->Press();
  const std::vector<testsupport::DrawnText> game = CheckFrame("AccelerateRankingsView");
  ExpectOnRibbon(game, "AccelerateRankingsView/Panel/Title", "LblTitle");
  SDKUIManager::Instance().Close(MoxSdkUIType::AccelerateRankings);
  SDKUIManager::Instance().Close(MoxSdkUIType::Withdraw);
  Run(0.5, 0.05);

  // The account form, the two announcements and the rate-us prompt.
  for (const auto& [type, name] :
       {std::pair{MoxSdkUIType::Information, "InformationView"},
        std::pair{MoxSdkUIType::ConditionTips, "ConditionTipsView"},
        std::pair{MoxSdkUIType::PeopleTips, "PeopleTipsView"}, std::pair{MoxSdkUIType::RateUs, "RateUsView"}}) {
    SDKUIManager::Instance().Show(type);
    CheckFrame(name);
    SDKUIManager::Instance().Close(type);
    Run(0.5, 0.05);
  }

  SDKUIManager::Instance().Show(MoxSdkUIType::SlotReward);
  const std::vector<testsupport::DrawnText> reward = CheckFrame("SlotRewardView");
  ExpectOnRibbon(reward, "SlotRewardView/Panel/Title", "Text");
}

INSTANTIATE_TEST_SUITE_P(Languages, SdkViewTextFitTest,
                         ::testing::Values("English", "Portuguese", "Indonesian", "Thai", "Chinese"),
                         [](const ::testing::TestParamInfo<const char*>& language) {
                           return std::string(language.param);
                         });
