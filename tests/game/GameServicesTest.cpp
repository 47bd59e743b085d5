// Two games made one after another in one process share nothing: every service, table, model,
// controller, hook and announced component of the first is gone when the second starts.
#include "engine/app/Application.h"
#include "engine/assets/Assets.h"
#include "engine/core/Services.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/SceneObject.h"
#include "framework/bootstrap/BaseConfig.h"
#include "framework/localisation/LanguageManager.h"
#include "framework/registry/Ctrls.h"
#include "framework/ui/UIManager.h"
#include "game/GameRegistry.h"
#include "game/GameServices.h"
#include "game/common/config/ConfigManager.h"
#include "game/economy/FlyItem.h"
#include "game/economy/UserCtrl.h"
#include "scratch/MoxScratchCardModel.h"
#include "scratch/ScratchCardHost.h"
#include "sdk/cashout/MoxWithdrawModel.h"
#include "sdk/core/MoxUserModel.h"
#include "sdk/core/SDKModules.h"
#include "sdk/core/platform/PlatformEditor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace {

// Sets up a whole game twice in one process and, at the top of each round, checks that nothing
// installed by the round before can still be reached. The check runs in a fresh Application ahead
// of any setup, so round 0 shows the process starts empty and round 1 shows what the teardown of
// round 0 achieved. The two marked subclasses exist for their type: finding one through
// dynamic_cast means a leftover. Whatever the check names must also be set in the test body, or
// its line would pass without testing anything.
class MarkedBridge final : public Mox::SDK::PlatformEditor {};

class MarkedHost final : public Mox::SDK::ScratchCardHost {
 public:
  int RandomIndex(int) override { return 0; }
  void FlyEffect(engine::SceneObject*, engine::SceneObject*, float, int) override {}
  bool RunAction(std::string_view) override { return true; }
};

// Everything the first game leaves behind, as the second one would see it.
void ExpectNothingOfAnEarlierGame() {
  EXPECT_FALSE(ConfigManager::HasInstance());
  EXPECT_FALSE(Mox::UIManager::HasInstance());
  EXPECT_FALSE(Mox::LanguageManager::HasInstance());
  EXPECT_EQ(Mox::Ctrls::Count(), 0);
  EXPECT_EQ(Mox::BaseConfig::Instance(), nullptr);
  EXPECT_FALSE(Mox::SDK::SDKModules::Get().languageInit);
  EXPECT_FALSE(Mox::SDK::MoxWithdrawModel::Instance().openPeopleTips);
  EXPECT_EQ(Mox::SDK::MoxUserModel::Instance().coin(), 0);
  // Instance() returns a reference, so some bridge is always there to ask; the cast gives null as
  // long as it is not the marked one from the round before. The host below is told apart in the
  // same way.
  EXPECT_EQ(dynamic_cast<MarkedBridge*>(&Mox::SDK::NativePlatform::Instance()), nullptr);
  EXPECT_EQ(dynamic_cast<MarkedHost*>(&Mox::SDK::ScratchCardHost::Get()), nullptr);
  EXPECT_EQ(FlyItem::Instance(), nullptr);
}

TEST(GameServicesTest, TwoGamesOneAfterAnotherShareNothing) {
  const std::filesystem::path previousRoot = engine::Assets::Root();
  engine::Assets::SetRoot(std::filesystem::path(BINGO_SOURCE_DIR) / "resources");
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    engine::Services game;
    DeclareGameServices(game);
    // Install hands back the store it replaces. It is kept outside the inner block and put back
    // once the Application has been destroyed, so the app lives its whole life on the memory
    // store.
    auto previousStore = engine::Preferences::Install(std::make_unique<engine::MemoryPreferenceStore>());
    {
      engine::Application app{std::make_unique<engine::SteppedClockSource>()};
      ExpectNothingOfAnEarlierGame();

      ASSERT_TRUE(ConfigManager::Instance().Initialize());
      Mox::UIManager::Instance();
      Mox::LanguageManager::Instance().Initialize();
      RegisterGameControllers();
      Mox::Ctrls::InitCtrl();
      ASSERT_NE(Mox::Ctrls::Get<UserCtrl>(), nullptr);
      Mox::BaseConfig::SetInstance(Mox::BaseConfig{});
      Mox::SDK::SDKModules::Get().languageInit = [] {};
      Mox::SDK::MoxWithdrawModel::Instance().openPeopleTips = [](int) {};
      Mox::SDK::MoxUserModel::Instance().SetCoin(500);
      Mox::SDK::NativePlatform::Install(std::make_unique<MarkedBridge>());
      MarkedHost host;
      Mox::SDK::ScratchCardHost::Install(&host);
      engine::SceneObject::Create("Fly")->AddComponent<FlyItem>();
      app.Step(0);
      ASSERT_NE(FlyItem::Instance(), nullptr);
      Mox::Ctrls::Reset();
      // The host is a local of this block and was installed by its bare address. It is uninstalled
      // before the block ends, or the global would point at a destroyed object.
      Mox::SDK::ScratchCardHost::Install(nullptr);
    }
    engine::Preferences::Install(std::move(previousStore));
  }
  engine::Assets::SetRoot(previousRoot);
}

}  // namespace
