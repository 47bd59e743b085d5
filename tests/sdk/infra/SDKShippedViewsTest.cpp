// The shipped SDK view templates: each instantiates with its components, the adapter sets
// the canvas match for the screen, and the opening animation overshoots and settles.
#include "engine/assets/Assets.h"
#include "engine/templates/Templates.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/UiSetup.h"
#include "sdk/infra/AdAwaitView.h"
#include "sdk/infra/AwaitView.h"
#include "sdk/infra/SDKResources.h"
#include "sdk/infra/SDKUIManager.h"
#include "sdk/infra/SDKViewComponents.h"
#include "tests/sdk/SdkTestFixture.h"

#include <gtest/gtest.h>

using namespace Mox::SDK;

namespace {
// Runs against the real resources folder instead of test data, so a broken shipped template or
// settings row shows up here.
class SDKShippedViewsTest : public sdktest::SdkTest {
 protected:
  SDKShippedViewsTest() {
    // The root is switched first, because the cleared template cache and the reloaded SDK
    // resources are then filled from the new folder rather than from one an earlier fixture used.
    engine::Assets::SetRoot(BINGO_SOURCE_DIR "/resources");
    engine::Templates::ClearCache();
    SDKResources::Reload();
    engine::InstallUi(app);
  }
};
}  // namespace

TEST_F(SDKShippedViewsTest, WaitingViewsOpenFromTheirSettingsRows) {
  for (MoxSdkUIType type : {MoxSdkUIType::Await, MoxSdkUIType::AdAwait}) {
    for (engine::Vec2 screen : {engine::Vec2{1080, 2340}, engine::Vec2{1536, 2048}}) {
      // Set before Show, since the match is checked right after opening, with no frame in between.
      app.GetScene().SetScreenSize(screen);
      SDKUIManager::Instance().Show(type);
      engine::SceneObject* view = SDKUIManager::Instance().GetView(type);
      ASSERT_NE(view, nullptr) << ToString(type);
      EXPECT_NE(view->GetComponent<SDKUIView>(), nullptr);
      // The width test merely tells these two screens apart: 1080x2340 expects 0 and 1536x2048
      // expects 1. It is not the adapter's own rule, which goes by shape.
      EXPECT_EQ(view->GetComponent<engine::CanvasScaler>()->matchWidthOrHeight, screen.x < 1200 ? 0.f : 1.f);
      SDKUIManager::Instance().Close(type);
      // Closing destroys the view at the end of the frame, so this step clears it before the next
      // screen size is tried on a new view.
      app.Step(0.02);
    }
  }
  ASSERT_NE(SDKResources::Instance(), nullptr);
  SDKUIManager::Instance().Show(MoxSdkUIType::Await);
  EXPECT_NE(SDKUIManager::Instance().GetView(MoxSdkUIType::Await)->GetComponent<AwaitView>(), nullptr);
  SDKUIManager::Instance().Show(MoxSdkUIType::AdAwait);
  auto* ad = SDKUIManager::Instance().GetView(MoxSdkUIType::AdAwait)->GetComponent<AdAwaitView>();
  ASSERT_NE(ad, nullptr);
  EXPECT_EQ(ad->waitTime, 3);
  EXPECT_FALSE(ad->isWaiting) << "it waits only once it has a request";
}

TEST_F(SDKShippedViewsTest, OpeningAnimationOvershootsThenSettles) {
  SDKUIManager::Instance().Show(MoxSdkUIType::Await);
  engine::SceneObject* panel = engine::SceneObject::FindPath("MoxSDK/Views/AwaitView/Panel");
  ASSERT_NE(panel, nullptr);
  // Checked before a frame has run: the panel must already be at its starting scale, or it would
  // flash at full size first.
  EXPECT_FLOAT_EQ(panel->Transform().scale.x, SDKViewAnimation::kFromScale);
  float peak = 0;
  // Thirty frames of 1/60 s make half a second. The scale is sampled on each one because the
  // overshoot is brief; the exact 1.0 afterwards means the animation must finish within that time.
  for (int i = 0; i < 30; ++i) {
    app.Step(1.0 / 60);
    peak = std::max(peak, panel->Transform().scale.x);
  }
  EXPECT_GT(peak, 1.0f) << "out-back overshoots";
  EXPECT_FLOAT_EQ(panel->Transform().scale.x, 1.0f);
  // Shown again after hiding, it plays again.
  SDKUIManager::Instance().Hide(MoxSdkUIType::Await);
  // Hide keeps the view object, so the panel pointer found earlier is still valid here.
  SDKUIManager::Instance().Show(MoxSdkUIType::Await);
  EXPECT_FLOAT_EQ(panel->Transform().scale.x, SDKViewAnimation::kFromScale);
}
