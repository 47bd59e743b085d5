// SDK entrance buttons: the red dot with the scratch-card count ("99+" from 100), the finger
// that blinks 5 s on and 5 s off (never without cards, restarted by a click), hiding from
// organic users, the count subscription that ends with the entrance and follows its enabled
// state, and clicks opening the feature of the entrance's type.
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Signal.h"
#include "engine/templates/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiSetup.h"
#include "sdk/core/MoxEntrance.h"
#include "sdk/infra/SDKResources.h"
#include "sdk/infra/SDKUIManager.h"
#include "sdk/infra/SDKViewComponents.h"
#include "tests/sdk/SdkTestFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Mox::SDK;

namespace {

class EntranceTest : public sdktest::SdkTest {
 protected:
  void SetUp() override {
    SdkTest::SetUp();
    SDKModules& m = SDKModules::Get();
    m.scratchCardAmount = [this] { return cards; };
    m.connectScratchCardAmount = [this](std::function<void(int)> f) { return changed.Connect(std::move(f)); };
  }
  // An entrance button with its finger and red dot, as the main view's template has it.
  MoxEntrance* Make(EntranceType type, bool enabled = true) {
    engine::SceneObject* o = engine::SceneObject::Create("Btn");
    engine::SceneObject::Create("Finger", o)->SetActive(false);
    engine::SceneObject* dot = engine::SceneObject::Create("Redot", o);
    engine::SceneObject::Create("Amount", dot)->AddComponent<engine::Label>();
    o->AddComponent<engine::Button>();
    // Properties are authored before the entrance awakes, as a template sets them.
    o->SetActive(false);
    MoxEntrance* e = o->AddComponent<MoxEntrance>();
    e->entranceType = type;
    e->SetEnabled(enabled);
    o->SetActive(true);
    return e;
  }
  static std::string Dot(MoxEntrance* e) {
    return e->Owner()->Find("Redot/Amount")->GetComponent<engine::Label>()->GetText();
  }
  static bool DotShown(MoxEntrance* e) { return e->Owner()->Find("Redot")->ActiveSelf(); }
  static bool FingerShown(MoxEntrance* e) { return e->Owner()->Find("Finger")->ActiveSelf(); }
  void Seconds(double s) { app.RunFor(s, 0.1); }
  void SetCards(int n) {
    cards = n;
    changed.Invoke(n);
  }

  int cards = 0;
  engine::Signal<int> changed;
};

}  // namespace

TEST_F(EntranceTest, TheRedDotShowsTheCardsHeldAndNinetyNinePlusFromAHundred) {
  cards = 3;
  MoxEntrance* e = Make(EntranceType::ScratchCard);
  EXPECT_TRUE(DotShown(e));
  EXPECT_EQ(Dot(e), "3") << "refreshed once when created";
  for (auto [count, text] :
       std::vector<std::pair<int, std::string>>{{0, "0"}, {99, "99"}, {100, "99+"}, {2500, "99+"}}) {
    SetCards(count);
    EXPECT_EQ(Dot(e), text) << count;
  }
  MoxEntrance* slot = Make(EntranceType::Slot);
  EXPECT_FALSE(DotShown(slot)) << "only scratch-card entrances have a red dot";
  EXPECT_EQ(slot->redotCount, 0);
}

TEST_F(EntranceTest, TheFingerBlinksFiveSecondsOnAndOffAndAClickRestartsItsHiddenPhase) {
  cards = 2;
  MoxEntrance* e = Make(EntranceType::ScratchCard);
  Seconds(4.8);
  EXPECT_FALSE(FingerShown(e));
  Seconds(0.3);
  EXPECT_TRUE(FingerShown(e)) << "shown after 5 s hidden";
  Seconds(4.8);
  EXPECT_TRUE(FingerShown(e));
  Seconds(0.3);
  EXPECT_FALSE(FingerShown(e)) << "hidden after 5 s shown";
  Seconds(5.1);
  ASSERT_TRUE(FingerShown(e));
  e->Owner()->GetComponent<engine::Button>()->Press();
  EXPECT_FALSE(FingerShown(e)) << "a click hides it";
  EXPECT_FLOAT_EQ(e->runTime, 0);
  Seconds(4.8);
  EXPECT_FALSE(FingerShown(e)) << "and restarts the 5 s hidden phase";
  Seconds(0.3);
  EXPECT_TRUE(FingerShown(e));
}

TEST_F(EntranceTest, AScratchCardEntranceWithoutCardsNeverShowsItsFinger) {
  cards = 0;
  MoxEntrance* e = Make(EntranceType::ScratchCard);
  Seconds(12);
  EXPECT_FALSE(FingerShown(e));
  SetCards(1);
  Seconds(5.2);
  EXPECT_TRUE(FingerShown(e)) << "cards bring the finger back";
  SetCards(0);
  Seconds(0.2);
  EXPECT_FALSE(FingerShown(e));
}

TEST_F(EntranceTest, OrganicUsersSeeNoEntrance) {
  root->isOrganic = true;
  MoxEntrance* e = Make(EntranceType::Withdraw);
  EXPECT_FALSE(e->Owner()->ActiveSelf());
  EXPECT_FALSE(e->canShowFinger);
}

TEST_F(EntranceTest, TheCountSubscriptionFollowsTheEnabledStateAndEndsWithTheEntrance) {
  MoxEntrance* enabled = Make(EntranceType::ScratchCard);
  MoxEntrance* later = Make(EntranceType::ScratchCard, /*enabled=*/false);
  EXPECT_TRUE(enabled->Subscribed());
  EXPECT_FALSE(later->Subscribed());
  EXPECT_FALSE(DotShown(later)) << "a disabled entrance shows no red dot";
  later->SetEnabled(true);
  EXPECT_TRUE(later->Subscribed()) << "enabled after creation, it subscribes";
  SetCards(7);
  EXPECT_EQ(Dot(later), "7");
  later->SetEnabled(false);
  EXPECT_FALSE(later->Subscribed());
  engine::SceneObject::Destroy(enabled->Owner());
  engine::SceneObject::Destroy(later->Owner());
  app.Step(0.02);
  SetCards(8);  // would reach destroyed entrances if they had stayed subscribed
  SUCCEED();
}

TEST_F(EntranceTest, AClickOpensTheFeatureOfTheEntrancesType) {
  engine::Assets::SetRoot(BINGO_SOURCE_DIR "/tests/sdk/data");
  engine::Templates::ClearCache();
  SDKResources::Reload();
  engine::InstallUi(app);
  RegisterSDKViewComponents();
  std::vector<std::string> asked;
  SDKModules& m = SDKModules::Get();
  m.withdrawCheckReset = [&] { asked.push_back("withdraw reset"); };
  m.canEvaluation = [&] {
    asked.push_back("rate-us check");
    return true;
  };
  struct Case {
    EntranceType type;
    MoxSdkUIType view;
    const char* hook;       // the facade's own step before the view, if any
    const char* template_;  // the test resources' template of the view's row
  };
  // Withdraw and RateUs share a probe template (their hooks tell them apart), ScratchCard's
  // template is missing and Slot's has no view component: the log names which row was asked.
  for (const Case c : {Case{EntranceType::Withdraw, MoxSdkUIType::Withdraw, "withdraw reset", "Views/ProbeView"},
                       Case{EntranceType::RateUs, MoxSdkUIType::RateUs, "rate-us check", "Views/ProbeView"},
                       Case{EntranceType::ScratchCard, MoxSdkUIType::ScratchCard, nullptr, "Views/Missing"},
                       Case{EntranceType::Slot, MoxSdkUIType::Slot, nullptr, "Views/NoViewComponent"}}) {
    asked.clear();
    engine::LogCapture log;
    MoxEntrance* e = Make(c.type);
    e->Owner()->GetComponent<engine::Button>()->Press();
    app.Step(0.02);
    if (c.hook)
      EXPECT_EQ(asked, (std::vector<std::string>{c.hook})) << ToString(c.view);
    else
      EXPECT_TRUE(asked.empty()) << ToString(c.view);
    EXPECT_TRUE(log.Contains(c.template_)) << ToString(c.view);
    SDKUIManager::Instance().Close(c.view);
    engine::SceneObject::Destroy(e->Owner());
    app.Step(0.02);
  }
}
