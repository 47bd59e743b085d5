// Audit-mode hiding of cash-only elements.
#include "engine/app/Application.h"
#include "engine/prefs/PreferenceStore.h"
#include "sdk/core/SDKStartup.h"
#include "sdk/infra/VerifyHidden.h"

#include <gtest/gtest.h>

using namespace Mox::SDK;

namespace {

// The parameter becomes isOrganic, set before CreateRoot so that the mode is known when a test
// adds its component. True means audit mode.
class VerifyHiddenTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    engine::Preferences::Install(nullptr);
    SDKStartupSettings settings;
    settings.isOrganic = GetParam();
    SDKStartup::CreateRoot(settings);
  }
  engine::Application app{std::make_unique<engine::SteppedClockSource>()};
};

TEST_P(VerifyHiddenTest, ShownExactlyOutsideAuditMode) {
  const bool audit = GetParam();
  engine::SceneObject* view = engine::SceneObject::Create("View");
  engine::SceneObject* cash = engine::SceneObject::Create("CashIcon", view);
  cash->AddComponent<VerifyHidden>();
  // No frame has run yet, so in audit mode the component must switch its object off while it is
  // being added.
  EXPECT_EQ(cash->ActiveSelf(), !audit) << "when created";
  app.Step(0.02);
  // The view switches the element on again, as views do when they refresh.
  cash->SetActive(true);
  EXPECT_EQ(cash->ActiveSelf(), !audit) << "when enabled";
  // Reopens the view around the element. Switching the parent must neither bring a hidden element
  // back nor hide a visible one.
  view->SetActive(false);
  view->SetActive(true);
  EXPECT_EQ(cash->ActiveSelf(), !audit);
  app.Step(0.02);
  EXPECT_EQ(cash->ActiveSelf(), !audit);
}

// Both modes run, since an element hidden outside audit mode would be as wrong as one shown inside
// it.
INSTANTIATE_TEST_SUITE_P(AuditMode, VerifyHiddenTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "Organic" : "NonOrganic"; });

}  // namespace
