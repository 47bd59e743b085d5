// Localised SDK labels and audit-mode icons, made in code and from templates.
#include "engine/app/Application.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Renderer.h"
#include "engine/templates/Templates.h"
#include "engine/ui/UiSetup.h"
#include "sdk/core/SDKModelsSetup.h"
#include "sdk/core/SDKStartup.h"
#include "sdk/infra/SDKLanguageComponent.h"
#include "sdk/infra/VerifyIocn.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>

using namespace Mox::SDK;

namespace {

// The shipped SDK text table, English to start with.
class SDKLabelTest : public ::testing::Test {
 protected:
  // The English preference is written before CreateRoot because CreateRoot initialises the SDK
  // language. The other way round, the English texts expected below would depend on whatever
  // language was stored before.
  void SetUp() override {
    engine::Preferences::Install(nullptr);
    engine::Preferences::SetString(LanguagesTool::kLanguageKey, "English");
    engine::RegisterUiComponents();
    SDKModelsSetup::Install();
    SDKStartup::CreateRoot(SDKStartupSettings{});  // initialises the SDK language
  }
  // "authored" matches none of the localised texts the tests expect, so a label the component left
  // alone can be told from one it rewrote.
  static engine::SceneObject* LabelObject(const char* name, engine::SceneObject* parent = nullptr) {
    engine::SceneObject* o = engine::SceneObject::Create(name, parent);
    o->AddComponent<engine::Label>()->SetText("authored");
    return o;
  }

  // A fixture member is constructed before SetUp runs, so the application already exists when the
  // SDK root is created. Time on the stepped clock moves by the steps a test asks for.
  engine::Application app{std::make_unique<engine::SteppedClockSource>()};
};

TEST_F(SDKLabelTest, ShowsItsTextAndFollowsLanguageChangesWhileEnabled) {
  engine::SceneObject* spin = LabelObject("Spin");
  spin->AddComponent<SDKLanguageComponent>()->ChangeNormalId("10046");
  engine::SceneObject* hidden = LabelObject("Hidden");
  hidden->AddComponent<SDKLanguageComponent>()->ChangeNormalId("10046");
  // Deactivated before the first Step, yet expected to read "Spin" further down: the text has to
  // be written by the time ChangeNormalId returns, not on a later frame.
  hidden->SetActive(false);
  engine::SceneObject* plain = LabelObject("Plain");
  plain->AddComponent<SDKLanguageComponent>();
  app.Step(0.02);
  EXPECT_EQ(spin->GetComponent<engine::Label>()->GetText(), "Spin");
  EXPECT_EQ(plain->GetComponent<engine::Label>()->GetText(), "authored") << "an empty id keeps the authored text";

  // No Step follows before the checks, so the change has to reach the enabled labels inside this
  // call. The hidden label still shows its old English text at that point.
  LanguagesTool::Instance().ChangeLanguage("Portuguese");
  EXPECT_EQ(spin->GetComponent<engine::Label>()->GetText(), "Girar");
  EXPECT_EQ(hidden->GetComponent<engine::Label>()->GetText(), "Spin") << "a disabled label waits";
  // Enabling is the moment a label catches up on a change it missed; again no frame runs before
  // the check.
  hidden->SetActive(true);
  EXPECT_EQ(hidden->GetComponent<engine::Label>()->GetText(), "Girar") << "and refreshes when enabled";
  EXPECT_EQ(spin->GetComponent<SDKLanguageComponent>()->textId(), "10046");
}

TEST_F(SDKLabelTest, FormatsWithArguments) {
  engine::SceneObject* o = LabelObject("Result");
  auto* text = o->AddComponent<SDKLanguageComponent>();
  // Id and arguments are set in one call, and the 50 fills the gap in text 10031.
  text->ChangeNormalId("10031", {int64_t{50}});
  EXPECT_EQ(o->GetComponent<engine::Label>()->GetText(), "Great! You moved up 50 places!");
  // Replaces the arguments alone: id 10031 stays, so the same sentence now carries 7 instead of
  // 50.
  text->SetFormatText({int64_t{7}});
  EXPECT_EQ(o->GetComponent<engine::Label>()->GetText(), "Great! You moved up 7 places!");
  text->ChangeNormalId("10046");
  EXPECT_EQ(o->GetComponent<engine::Label>()->GetText(), "Spin") << "a new id drops the arguments";
  LanguagesTool::Instance().ChangeLanguage("Thai");
  // An id set after a language change is looked up in the language now in force, and the 3 lands
  // where the Thai sentence has its gap.
  text->ChangeNormalId("10030", {int64_t{3}});
  EXPECT_EQ(o->GetComponent<engine::Label>()->GetText(), "อุ๊ย! คุณถอยหลังไป 3 อันดับ");
}

TEST_F(SDKLabelTest, TemplatesMakeLocalisedLabels) {
  // Here the id arrives through the normalID property instead of a ChangeNormalId call; the
  // Label's own "authored" text must still give way to the localised one.
  const auto json = nlohmann::ordered_json::parse(R"({
    "name": "SpinButton",
    "components": [
      {"type": "Label", "properties": {"text": "authored"}},
      {"type": "SDKLanguageComponent", "properties": {"normalID": "10046"}}
    ]
  })");
  engine::SceneObject* o = engine::Templates::Instantiate(json);
  ASSERT_NE(o, nullptr);
  app.Step(0.02);
  EXPECT_EQ(o->GetComponent<engine::Label>()->GetText(), "Spin");
}

// ---- audit-mode icons --------------------------------------------------------------------------

class SizedRenderer final : public engine::Renderer {
 public:
  void Draw(const engine::DrawList&) override {}
  bool SaveScreenshot(const std::string&) override { return false; }
  // The two icons differ in both width and height and one of them is not square, so a size taken
  // from the wrong sprite, or with its sides swapped, fails the test. Other names, "Icons/none"
  // among them, have no size.
  std::optional<engine::Vec2> SpriteSize(std::string_view sprite) override {
    if (sprite == "Icons/diamond") return engine::Vec2{40, 40};
    if (sprite == "Icons/cash") return engine::Vec2{64, 32};
    return std::nullopt;
  }
  engine::Vec2 OutputSize() const override { return {720, 1280}; }
  bool Draws() const override { return false; }
};

// The parameter becomes the isOrganic setting: true is the audit mode that shows spVerify, false
// the normal mode that shows spNormal.
class VerifyIocnTest : public ::testing::TestWithParam<bool> {
 protected:
  // The setting has to be passed to CreateRoot before a test makes its icon, and the sized
  // renderer has to be in place by then to answer for the sprite sizes.
  void SetUp() override {
    engine::Preferences::Install(nullptr);
    app.InstallService<engine::Renderer>(std::make_unique<SizedRenderer>());
    engine::RegisterUiComponents();
    SDKModelsSetup::Install();
    SDKStartupSettings settings;
    settings.isOrganic = GetParam();
    SDKStartup::CreateRoot(settings);
  }
  engine::Application app{std::make_unique<engine::SteppedClockSource>()};
};

TEST_P(VerifyIocnTest, ShowsTheIconOfTheModeAtItsOwnSize) {
  // The starting sprite "Icons/none" and the 10x10 size match neither outcome, so the checks pass
  // only if the component has replaced both.
  const auto json = nlohmann::ordered_json::parse(R"({
    "name": "CashIcon",
    "rect": {"sizeDelta": [10, 10]},
    "components": [
      {"type": "Image", "properties": {"sprite": "Icons/none"}},
      {"type": "VerifyIocn", "properties": {"spNormal": "Icons/cash", "spVerify": "Icons/diamond"}}
    ]
  })");
  engine::SceneObject* o = engine::Templates::Instantiate(json);
  ASSERT_NE(o, nullptr);
  auto* image = o->GetComponent<engine::Image>();
  const bool audit = GetParam();
  // Checked without a Step in between: sprite and size must be settled when Instantiate returns.
  EXPECT_EQ(image->sprite, audit ? "Icons/diamond" : "Icons/cash");
  const engine::Rect rect = o->LocalRect();
  EXPECT_EQ(rect.width, audit ? 40 : 64);
  EXPECT_EQ(rect.height, audit ? 40 : 32);
}

// Bool() runs each test with false and with true, and the lambda turns these into the readable
// names NonOrganic and Organic.
INSTANTIATE_TEST_SUITE_P(AuditMode, VerifyIocnTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "Organic" : "NonOrganic"; });

}  // namespace
