// The rate-us prompt: what each answer does to the record (low ratings ban it, five stars open
// the store once and end it, three or four stars and a dismissal last for the day), the daily
// reset at the next run's login, the record's persistence, and the dialog itself through the
// facade: organic users never see it, stars light one after the other, confirm and close
// store their answers.
#include "engine/anim/Armature.h"
#include "engine/assets/Assets.h"
#include "engine/core/JsonRecord.h"
#include "engine/core/Log.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/templates/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSetup.h"
#include "sdk/core/MoxRateUsModel.h"
#include "sdk/core/MoxRateUsView.h"
#include "sdk/core/MoxSDKHelper.h"
#include "sdk/core/SDKModelsSetup.h"
#include "sdk/core/platform/PlatformEditor.h"
#include "sdk/infra/SDKResources.h"
#include "sdk/infra/SDKUIManager.h"
#include "sdk/infra/SDKViewComponents.h"
#include "tests/sdk/SdkTestFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace Mox::SDK;

namespace {

// Checks the rating rules first on the model alone and then through the dialog, judging both by
// the record left in the preference store. The platform double can be switched to organic and
// counts jumps to the store. The base fixture fixes the time zone, the clock and an in-memory
// store, and plays a new run by making a fresh model that reads that store. The view fixture
// initializes the shared model as well, opens the dialog through the facade, presses its buttons
// and steps frames. Time of day moves only when a test changes nowMs; stepping frames does not
// move it.
class StorePlatform : public PlatformEditor {
 public:
  bool organic = false;
  int storeJumps = 0;
  bool IsOrganic() override { return organic; }
  void JumpToAppStore() override { ++storeJumps; }
};

class MoxRateUsTest : public sdktest::SdkTest {
 protected:
  // The zone and the clock are set here so that they are in place before SetUp installs the
  // models. tzset makes the C library take over the changed TZ.
  MoxRateUsTest() {
    setenv("TZ", "America/Sao_Paulo", 1);
    tzset();
    // The source reads nowMs on each call, so a test moves the clock by changing the member.
    engine::WallClock::SetSource([this] { return nowMs; });
    engine::Assets::SetRoot(BINGO_SOURCE_DIR "/resources");
    // Templates and resources loaded under another root would otherwise be kept, so both are
    // dropped after the root is set.
    engine::Templates::ClearCache();
    SDKResources::Reload();
    engine::InstallUi(app);
  }
  ~MoxRateUsTest() override {
    // The environment belongs to the process, so later tests would inherit the zone.
    unsetenv("TZ");
    tzset();
  }
  void SetUp() override {
    // The empty store has to be there before the models are installed, so that none of them starts
    // from an earlier test's record.
    engine::Preferences::Install(std::make_unique<engine::MemoryPreferenceStore>());
    SdkTest::SetUp();
    // The cast holds because the object just handed over is a StorePlatform. The fixture keeps a
    // plain pointer and does not own it.
    platform = static_cast<StorePlatform*>(&NativePlatform::Install(std::make_unique<StorePlatform>()));
    SDKModelsSetup::Install();
    RegisterSDKViewComponents();
  }
  // A new run's login: a fresh model reads the store.
  std::unique_ptr<MoxRateUsModel> Login() {
    auto m = std::make_unique<MoxRateUsModel>();
    m->Initialize();
    return m;
  }
  // 86,400,000 ms are 24 hours, so 15:00 becomes 15:00 on the next day.
  void NextDay() { nowMs += 86'400'000; }
  // Reads the store and not a model, so it shows what the next run would find. A missing or
  // unreadable record fails the test at this point.
  RateUsData Stored() {
    RateUsData d;
    engine::JsonReadIssues issues;
    EXPECT_TRUE(
        engine::FromJson(engine::ParseJson(engine::Preferences::GetString(MoxRateUsModel::kDataKey)), d, issues));
    return d;
  }

  // 2026-12-24 15:00 in Sao Paulo (UTC-3).
  int64_t nowMs = 1'798'221'600'000;
  StorePlatform* platform = nullptr;
};

TEST_F(MoxRateUsTest, EachAnswerDecidesWhetherThePromptComesBack) {
  struct Case {
    const char* name;
    // Zero and none differ: 0 is a confirmed rating without a star and bans the prompt, none only
    // dismisses it for the day.
    std::optional<int> star;  // none: dismissed with the close button
    bool banned, store, offeredNextDay;
  };
  // Five stars are no ban: isBanShow stays false, and junpAppShop is what is set in the record of
  // a prompt that does not come back.
  const Case cases[] = {{"no star", 0, true, false, false},
                        {"one star", 1, true, false, false},
                        {"two stars", 2, true, false, false},
                        {"three stars", 3, false, false, true},
                        {"four stars", 4, false, false, true},
                        {"five stars", 5, false, true, false},
                        {"dismissed", std::nullopt, false, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A ban stored by one case would otherwise hold in the next. The store is replaced before
    // Login() because the model reads it there.
    engine::Preferences::Install(std::make_unique<engine::MemoryPreferenceStore>());
    platform->storeJumps = 0;
    auto model = Login();
    EXPECT_TRUE(model->canEvaluation()) << "a fresh installation may be asked";
    EXPECT_FALSE(engine::Preferences::HasKey(MoxRateUsModel::kDataKey)) << "nothing stored before an answer";
    if (c.star)
      model->SetEvaluation(*c.star);
    else
      model->SetEvaluation();
    EXPECT_FALSE(model->canEvaluation()) << "answered today";
    EXPECT_EQ(Stored().isBanShow, c.banned);
    EXPECT_EQ(Stored().junpAppShop, c.store);
    EXPECT_EQ(platform->storeJumps, c.store ? 1 : 0);

    EXPECT_FALSE(Login()->canEvaluation()) << "a second run the same day";
    NextDay();
    EXPECT_EQ(Login()->canEvaluation(), c.offeredNextDay);
    NextDay();
    // No answer is given between the two days, so this shows that a further reset neither lifts a
    // ban nor loses an offer.
    EXPECT_EQ(Login()->canEvaluation(), c.offeredNextDay) << "the outcome holds on later days";
  }
}

TEST_F(MoxRateUsTest, FiveStarsOpenTheStoreOnce) {
  auto model = Login();
  model->SetEvaluation(5);
  model->SetEvaluation(5);
  EXPECT_EQ(platform->storeJumps, 1);
}

TEST_F(MoxRateUsTest, TheDayResetRunsOnlyAtLogin) {
  auto model = Login();
  model->SetEvaluation(3);
  NextDay();
  // canEvaluation() does not look at the date itself; the day is compared in CheckReset().
  EXPECT_FALSE(model->canEvaluation()) << "a run that lives into the next day keeps today's answer";
  model->CheckReset();
  EXPECT_TRUE(model->canEvaluation());
  // If the run ended now, the next login would read the old answer and reset it again, so nothing
  // is lost by not storing the reset.
  EXPECT_TRUE(Stored().isEvaluation) << "the reset is in memory until the next answer";
}

TEST_F(MoxRateUsTest, ADamagedRecordIsKeptAsideAndThePromptStartsAfresh) {
  // Not JSON, a member of the wrong kind, a time before 1970 (a ban that would never lift).
  for (const char* text : {"{not json", R"({"isBanShow": "yes"})", R"({"isEvaluation": true, "lastTime": -1})"}) {
    SCOPED_TRACE(text);
    engine::Preferences::SetString(MoxRateUsModel::kDataKey, text);
    // The capture has to be open before Login(), which reads the record and logs the damage.
    engine::LogCapture log;
    auto model = Login();
    EXPECT_TRUE(model->canEvaluation());
    // The backup key ends in the current time, which the test can predict because the clock stands
    // still.
    EXPECT_EQ(engine::Preferences::GetString(std::string(MoxRateUsModel::kDamagedKeyPrefix) + std::to_string(nowMs)),
              text);
    EXPECT_TRUE(log.Contains("评分数据损坏"));
  }
}

// ---- the dialog ------------------------------------------------------------------------------

class RateUsViewTest : public MoxRateUsTest {
 protected:
  void SetUp() override {
    MoxRateUsTest::SetUp();
    // Goes through the module hook because the facade asks the shared model, not one made by
    // Login().
    ASSERT_TRUE(SDKModules::Run(SDKModules::Get().rateUsModelInit));
  }
  // Returns null when the facade skipped the dialog. The one frame gives the view time to come up
  // before it is looked for.
  MoxRateUsView* Open() {
    MoxSDKHelper::Instance().ShowRateUs();
    app.Step(1.0 / 60);
    engine::SceneObject* v = SDKUIManager::Instance().GetView(MoxSdkUIType::RateUs);
    return v ? v->GetComponent<MoxRateUsView>() : nullptr;
  }
  // A failed ASSERT leaves only this helper; the calling test goes on.
  void Press(MoxRateUsView* view, const std::string& path) {
    engine::SceneObject* o = view->Owner()->Find(path);
    ASSERT_NE(o, nullptr) << path;
    ASSERT_NE(o->GetComponent<engine::Button>(), nullptr) << path;
    o->GetComponent<engine::Button>()->Press();
  }
  void Run(double seconds) {
    // Rounds up to whole frames: 0.11 s takes 7 steps of 1/60 s, about 0.117 s.
    for (double t = 0; t < seconds; t += 1.0 / 60) app.Step(1.0 / 60);
  }
  std::vector<bool> Lit(MoxRateUsView* view) {
    std::vector<bool> out;
    for (int i = 0; i < MoxRateUsView::kStarCount; ++i)
      out.push_back(view->armature(i) && view->armature(i)->Owner()->ActiveSelf());
    return out;
  }
};

TEST_F(RateUsViewTest, OrganicUsersNeverSeeTheDialog) {
  platform->organic = true;
  engine::LogCapture log;
  EXPECT_EQ(Open(), nullptr);
  EXPECT_TRUE(log.Contains("<color=#FF0000>自然用户,跳过评分页</color>"));
}

TEST_F(RateUsViewTest, StarsLightOneAfterTheOtherAndConfirmStoresTheRating) {
  MoxRateUsView* view = Open();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(Lit(view), std::vector<bool>(5, false));
  // The names count from zero, so Star2 is a rating of three. Its first star lights at once, the
  // others follow with time.
  Press(view, "Panel/Stars/Star2");
  EXPECT_EQ(view->starAmount, 3);
  EXPECT_EQ(Lit(view), (std::vector<bool>{true, false, false, false, false}));
  // Seven frames are enough for the second star but not yet for the third.
  Run(0.11);
  EXPECT_EQ(Lit(view), (std::vector<bool>{true, true, false, false, false}));
  Run(0.5);
  EXPECT_EQ(Lit(view), (std::vector<bool>{true, true, true, false, false}));
  EXPECT_EQ(view->armature(0)->LastAnimationName(), MoxRateUsView::kStand) << "after appearing, the star stands";

  // A lower choice puts the stars out first.
  Press(view, "Panel/Stars/Star0");
  EXPECT_EQ(view->starAmount, 1);
  EXPECT_EQ(Lit(view), (std::vector<bool>{true, false, false, false, false}));
  // Waits as long as the three stars needed before, to show that no further star follows a choice
  // of one.
  Run(0.5);
  EXPECT_EQ(Lit(view), (std::vector<bool>{true, false, false, false, false}));

  Press(view, "Panel/Stars/Star3");
  // Confirmed before the four stars have lit: the rating is the chosen amount, not the number of
  // stars lit so far.
  Press(view, "Panel/BtnConfirm");
  Press(view, "Panel/BtnConfirm");  // a double tap answers once
  app.Step(1.0 / 60);
  EXPECT_FALSE(SDKUIManager::Instance().IsShow(MoxSdkUIType::RateUs));
  EXPECT_FALSE(Stored().isBanShow) << "four stars";
  EXPECT_FALSE(MoxRateUsModel::Instance().canEvaluation());
  // Opened only now, so the skip line can come from no other call than the next one.
  engine::LogCapture log;
  MoxSDKHelper::Instance().ShowRateUs();
  EXPECT_TRUE(log.Contains("<color=#FF0000>跳过评分页展示</color>"));
}

TEST_F(RateUsViewTest, ConfirmWithoutAStarBansAndCloseOnlyDismisses) {
  MoxRateUsView* view = Open();
  ASSERT_NE(view, nullptr);
  Press(view, "Panel/BtnConfirm");
  app.Step(1.0 / 60);
  EXPECT_TRUE(Stored().isBanShow);

  engine::Preferences::Install(std::make_unique<engine::MemoryPreferenceStore>());
  // The shared model still holds the ban in memory, so it has to read the new empty store or the
  // dialog would not open again.
  MoxRateUsModel::Instance().Initialize();
  view = Open();
  ASSERT_NE(view, nullptr);
  Press(view, "Panel/BtnClose");
  app.Step(1.0 / 60);
  EXPECT_FALSE(SDKUIManager::Instance().IsShow(MoxSdkUIType::RateUs));
  EXPECT_TRUE(Stored().isEvaluation);
  EXPECT_FALSE(Stored().isBanShow);
  EXPECT_EQ(platform->storeJumps, 0);
}

}  // namespace

TEST_F(RateUsViewTest, BackDismissesTheDialogOnceItsOpeningGuardIsOver) {
  MoxRateUsView* view = Open();
  ASSERT_NE(view, nullptr);
  EXPECT_FALSE(SDKUIManager::Instance().OnBackKey()) << "a press meant for what lay below is not taken";
  // 0.35 s is long enough for the opening guard to end; the press before it came one frame after
  // the opening.
  Run(0.35);
  EXPECT_TRUE(SDKUIManager::Instance().OnBackKey());
  app.Step(1.0 / 60);
  EXPECT_FALSE(SDKUIManager::Instance().IsShow(MoxSdkUIType::RateUs));
  EXPECT_TRUE(Stored().isEvaluation) << "as its close button: dismissed for today";
  EXPECT_FALSE(Stored().isBanShow);
  EXPECT_FALSE(SDKUIManager::Instance().OnBackKey()) << "nothing left to close";
}
