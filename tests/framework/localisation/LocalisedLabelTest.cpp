// The localised labels (LanguageComponent beside a label, LanguageText as a label): what they
// show for an id, a format and an empty id, how enabled and disabled labels follow a language
// change, and their template properties.
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/Templates.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiSetup.h"
#include "framework/localisation/LanguageComponent.h"
#include "framework/localisation/LanguageText.h"
#include "framework/localisation/LocalisationSetup.h"
#include "tests/framework/localisation/LanguageFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using Mox::LanguageComponent;
using Mox::LanguageManager;
using Mox::LanguageText;

namespace {

// Labels take their texts from the shared LanguageManager, so it is started before any label is
// made. With the fixture's device "Unknown" and fallback English, each test begins in English.
class LocalisedLabelTest : public languagetest::LanguageFixture {
 protected:
  // The order matters: the base creates the folder, the table is written into it, and Start() then
  // reads that table.
  void SetUp() override {
    LanguageFixture::SetUp();
    WriteTable(languagetest::kSmallTable);
    Start();
  }
  // A label with the authored text "authored" and a LanguageComponent for `id`.
  LanguageComponent* MakeComponentLabel(const char* id, engine::SceneObject** object = nullptr) {
    engine::SceneObject* o = engine::SceneObject::Create("Label");
    o->AddComponent<engine::Label>()->SetText("authored");
    o->SetActive(false);  // properties first, as a template sets them, then awake and enable
    auto* c = o->AddComponent<LanguageComponent>();
    // A null id leaves the component with the empty id it was created with.
    if (id) c->ChangeNormalId(id);
    o->SetActive(true);
    if (object) *object = o;
    return c;
  }
  // Reads the label that the component has found. It may be used only once there is one, since
  // uiText() is null on an object without a label.
  static std::string TextOf(const LanguageComponent* c) { return c->uiText()->GetText(); }
};

}  // namespace

TEST_F(LocalisedLabelTest, ShowsTheTextOfItsIdFormatsItAndKeepsTheAuthoredTextForAnEmptyId) {
  LanguageComponent* plain = MakeComponentLabel("10001");
  // No step is needed before this: the text is in place as soon as the object has been activated.
  EXPECT_EQ(TextOf(plain), "Play");
  EXPECT_EQ(plain->textId(), "10001");

  LanguageComponent* empty = MakeComponentLabel(nullptr);
  // Gives the component a frame in which it could overwrite the label; with an empty id it must
  // not.
  app.Step(1.0 / 60);
  EXPECT_EQ(TextOf(empty), "authored");

  LanguageComponent* day = MakeComponentLabel("10015");
  // Supplies arguments for the id already set, so "Day {0}" becomes "Day 7" at once.
  day->SetFormatText({7});
  EXPECT_EQ(TextOf(day), "Day 7");
  day->ChangeNormalId("10001");
  EXPECT_FALSE(day->formatArgs()) << "a new id without arguments drops the old ones";
  EXPECT_EQ(TextOf(day), "Play");
  // Id and arguments are set in one call. Text works as an argument just like the number above.
  day->ChangeNormalId("10015", {"12"});
  EXPECT_EQ(TextOf(day), "Day 12");

  LanguageComponent* missing = MakeComponentLabel("99999");
  // Unlike an empty id, an unknown one does replace the authored text.
  EXPECT_EQ(TextOf(missing), "") << "an id the table lacks shows empty text";
}

// Goes through both ways of disabling a label, first by deactivating its object and then by
// disabling the component. In each case the label keeps its old text through the change and takes
// the current one when enabled.
TEST_F(LocalisedLabelTest, EnabledLabelsFollowALanguageChangeAndDisabledOnesCatchUpWhenEnabled) {
  engine::SceneObject* hiddenObject = nullptr;
  LanguageComponent* shown = MakeComponentLabel("10001");
  LanguageComponent* hidden = MakeComponentLabel("10001", &hiddenObject);
  auto* text = engine::SceneObject::Create("Text")->AddComponent<LanguageText>();
  text->ChangeNormalId("10015", {3});
  app.Step(1.0 / 60);
  hiddenObject->SetActive(false);

  LanguageManager::Instance().ChangeLanguage(Mox::LanguageType::Portuguese);
  EXPECT_EQ(TextOf(shown), "Jogar");
  // The argument 3 is kept and put into the Portuguese format "Dia {0}", without being set again.
  EXPECT_EQ(text->GetText(), "Dia 3");
  EXPECT_EQ(TextOf(hidden), "Play") << "a disabled label does not listen";

  hiddenObject->SetActive(true);
  EXPECT_EQ(TextOf(hidden), "Jogar");

  hidden->SetEnabled(false);
  LanguageManager::Instance().ChangeLanguage("Chinese");
  EXPECT_EQ(TextOf(hidden), "Jogar");
  hidden->SetEnabled(true);
  EXPECT_EQ(TextOf(hidden), "开始游戏");
}

TEST_F(LocalisedLabelTest, DestroyedLabelsStopListening) {
  engine::SceneObject* object = nullptr;
  MakeComponentLabel("10001", &object);
  engine::SceneObject::Create("Text")->AddComponent<LanguageText>()->ChangeNormalId("10001");
  // One listener for the LanguageComponent and one for the LanguageText, which is a label itself
  // and needs no second component.
  EXPECT_EQ(LanguageManager::Instance().changeCallback.ListenerCount(), 2);
  object->Destroy();
  // The count is read only after this step, so the test does not require the listener to be gone
  // the moment Destroy() returns.
  app.Step(1.0 / 60);
  EXPECT_EQ(LanguageManager::Instance().changeCallback.ListenerCount(), 1);
  LanguageManager::Instance().ChangeLanguage("Thai");  // must not reach the destroyed label
}

TEST_F(LocalisedLabelTest, AComponentFindsALabelAddedAfterItAndWarnsWhenThereIsNone) {
  engine::LogCapture log;
  engine::SceneObject* late = engine::SceneObject::Create("Late");
  auto* first = late->AddComponent<LanguageComponent>();
  first->ChangeNormalId("10001");
  // Added after the component already has its id. The component must still find it by the end of
  // the next step and then show the text.
  late->AddComponent<engine::Label>();
  app.Step(1.0 / 60);
  EXPECT_EQ(TextOf(first), "Play");

  auto* bare = engine::SceneObject::Create("Bare")->AddComponent<LanguageComponent>();
  bare->ChangeNormalId("10001");
  app.Step(1.0 / 60);
  // Another occasion to look for a label. Together with setting the id and the step it must still
  // produce just one warning.
  LanguageManager::Instance().ChangeLanguage("Thai");
  EXPECT_EQ(bare->uiText(), nullptr);
  EXPECT_EQ(log.Count("has no text label"), 1);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "\"Bare\": the object has no text label"));
}

TEST_F(LocalisedLabelTest, TemplatesSetTheIdAndArgumentsAndRefuseBadArguments) {
  // The component types have to be registered before Instantiate(), which looks them up by the
  // names in the template.
  engine::RegisterUiComponents();
  Mox::RegisterLanguageComponents();
  // An ordered_json keeps keys as written, where the plain type would sort them, so "text" stays
  // ahead of "normalID" and "formatArgs".
  auto tree = nlohmann::ordered_json::parse(R"({
    "name": "View",
    "children": [
      { "name": "Title", "components": [
          { "type": "Label", "properties": { "text": "authored" } },
          { "type": "LanguageComponent", "properties": { "normalID": "10001" } } ] },
      { "name": "Day", "components": [
          { "type": "LanguageText", "properties": { "text": "authored", "normalID": "10015", "formatArgs": [5] } } ] },
      { "name": "Keep", "components": [
          { "type": "LanguageText", "properties": { "text": "authored" } } ] }
    ]
  })");
  engine::SceneObject* view = engine::Templates::Instantiate(tree);
  ASSERT_NE(view, nullptr);
  // The texts are there right after Instantiate(), with no step in between.
  EXPECT_EQ(view->Find("Title")->GetComponent<engine::Label>()->GetText(), "Play");
  EXPECT_EQ(view->Find("Day")->GetComponent<LanguageText>()->GetText(), "Day 5");
  EXPECT_EQ(view->Find("Keep")->GetComponent<LanguageText>()->GetText(), "authored");
  LanguageManager::Instance().ChangeLanguage("Thai");
  // The arguments from the template are kept and used again for the new language.
  EXPECT_EQ(view->Find("Day")->GetComponent<LanguageText>()->GetText(), "วันที่ 5");

  // An object cannot serve as a format argument. One bad element makes the whole template fail,
  // giving null and an error that names the property.
  auto bad = nlohmann::ordered_json::parse(R"({
    "name": "Bad",
    "components": [ { "type": "LanguageText", "properties": { "normalID": "10015", "formatArgs": [{"x": 1}] } } ]
  })");
  engine::LogCapture log;
  EXPECT_EQ(engine::Templates::Instantiate(bad), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "formatArgs"));
}
