// UI components built from object templates: their properties arrive, bad ones are refused
// with a line naming the node.
#include "engine/templates/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Label.h"
#include "engine/ui/Outline.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/Toggle.h"

#include "UiFixture.h"
#include <nlohmann/json.hpp>

using namespace engine;
using uitest::UiFixture;
using Json = nlohmann::ordered_json;

// Builds one view using many component types and reads each property back, mostly with values
// unlike likely defaults so that a dropped property shows up. A frame is then drawn to check that
// the values work together.
TEST_F(UiFixture, TemplatePropertiesReachTheComponents) {
  const Json view = Json::parse(R"({
    "name": "View",
    "components": [
      { "type": "Canvas", "properties": { "sortingOrder": 7, "overrideSorting": true } },
      { "type": "CanvasScaler", "properties": { "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [750, 1334],
                                                "matchWidthOrHeight": 1 } },
      { "type": "GraphicRaycaster", "enabled": false },
      { "type": "CanvasGroup", "properties": { "alpha": 0.5, "blocksRaycasts": false } }
    ],
    "children": [
      { "name": "Bar", "components": [ { "type": "Image", "properties": {
          "sprite": "UI/bar", "color": "#FF000080", "type": "Filled", "fillMethod": "Radial180", "fillOrigin": 3,
          "fillAmount": 0.4, "fillClockwise": false, "raycastTarget": false } } ] },
      { "name": "Title", "components": [
          { "type": "Label", "properties": { "text": "<color=#00FF00>Go</color>", "fontSize": 40, "alignment": "UpperLeft",
                                             "wrap": false, "font": "Fonts/Main" } },
          { "type": "Outline", "properties": { "effectColor": "#000000", "effectDistance": [1, -2] } } ] },
      { "name": "Go", "components": [ { "type": "Image" },
          { "type": "Button", "properties": { "interactable": false, "transition": "None" } } ] },
      { "name": "Music", "components": [ { "type": "Image" }, { "type": "Toggle", "properties": { "isOn": true } } ] },
      { "name": "Name", "components": [ { "type": "Image" },
          { "type": "TextInput", "properties": { "characterLimit": 3, "text": "abcdef" } } ] }
    ]
  })");
  SceneObject* v = Templates::Instantiate(view);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->GetComponent<Canvas>()->sortingOrder, 7);
  EXPECT_TRUE(v->GetComponent<Canvas>()->overrideSorting);
  EXPECT_EQ(v->GetComponent<CanvasScaler>()->uiScaleMode, CanvasScaler::ScaleMode::ScaleWithScreenSize);
  EXPECT_FLOAT_EQ(v->GetComponent<CanvasScaler>()->matchWidthOrHeight, 1);
  // The enabled flag sits beside the type in the template, not among the properties.
  EXPECT_FALSE(v->GetComponent<GraphicRaycaster>()->Enabled());
  auto* bar = v->Find("Bar")->GetComponent<Image>();
  EXPECT_EQ(bar->sprite, "UI/bar");
  EXPECT_EQ(bar->type, Image::Type::Filled);
  EXPECT_EQ(bar->fillMethod, FillMethod::Radial180);
  EXPECT_EQ(bar->fillOrigin, 3);
  EXPECT_FLOAT_EQ(bar->fillAmount, 0.4f);
  EXPECT_FALSE(bar->fillClockwise);
  EXPECT_FALSE(bar->raycastTarget);
  // Hex 80 is 128, so the alpha is 128 / 255, about 0.502.
  EXPECT_NEAR(bar->color.a, 128.f / 255.f, 1e-6);
  auto* title = v->Find("Title")->GetComponent<Label>();
  // The text keeps its tags here; they are turned into colours when runs are made.
  EXPECT_EQ(title->GetText(), "<color=#00FF00>Go</color>");
  EXPECT_EQ(title->alignment, Label::Alignment::UpperLeft);
  EXPECT_FALSE(title->wrap);
  // The template gives a pair, [1, -2], but the component holds a single distance, here 2.
  EXPECT_FLOAT_EQ(v->Find("Title")->GetComponent<Outline>()->effectDistance, 2);
  EXPECT_FALSE(v->Find("Go")->GetComponent<Button>()->interactable());
  EXPECT_TRUE(v->Find("Music")->GetComponent<Toggle>()->IsOn());
  // The limit of 3 also applies to text that comes from the template, so abcdef is cut to abc.
  EXPECT_EQ(v->Find("Name")->GetComponent<TextInput>()->GetText(), "abc");

  const DrawList& list = Frame();
  // The images of Bar, Go, Music and Name make four commands and the Title label makes the fifth.
  // The outline adds none of its own.
  ASSERT_EQ(list.commands.size(), 5u);
  // Bar is the first child, so it is drawn first. The canvas group's alpha multiplies its own: 0.5
  // * 128 / 255 is about 0.251.
  EXPECT_FLOAT_EQ(std::get<DrawImage>(list.commands[0]).color.a, 0.5f * 128.f / 255.f);
}

// One property that must be refused. The properties are JSON text, parsed inside the test, and
// mentions is the word the log has to contain.
struct BadUiProperty {
  const char* name;
  const char* component;
  const char* properties;
  const char* mentions;
};

class BadUiPropertyTest : public UiFixture, public ::testing::WithParamInterface<BadUiProperty> {};

// The bad component sits on the child Part, so the log must name that node and not just the root.
// One bad property refuses the whole tree: the result is null, not a Root without its child.
TEST_P(BadUiPropertyTest, IsRefusedNamingTheNode) {
  const BadUiProperty& c = GetParam();
  // Json::array is written out because nlohmann reads a braced list of string-keyed pairs as an
  // object.
  Json node = {{"name", "Root"},
               {"children",
                Json::array({{{"name", "Part"},
                              {"components",
                               Json::array({{{"type", c.component}, {"properties", Json::parse(c.properties)}}})}}})}};
  // Must exist before Instantiate runs, or the lines logged there would be missed.
  LogCapture log;
  EXPECT_EQ(Templates::Instantiate(node, nullptr, "Bad.json"), nullptr);
  EXPECT_TRUE(log.Contains("Part")) << "the node is named";
  EXPECT_TRUE(log.Contains(c.mentions)) << "the property is named";
}

// Some values are wrong only in context: fillOrigin 2 is refused for Horizontal, while the test
// above accepts 3 for Radial180. Others lie just outside a range, such as fontSize 0 or
// characterLimit -1. Border shows a list of the wrong length. The Button row shows that onClick,
// though a member in C++, can't be set from a template, and that unknown keys are refused and not
// skipped.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadUiPropertyTest,
    ::testing::Values(BadUiProperty{"ImageType", "Image", R"({"type": "Tiled"})", "type"},
                      BadUiProperty{"FillRange", "Image", R"({"fillAmount": 1.5})", "fillAmount"},
                      BadUiProperty{"FillOrigin", "Image", R"({"fillMethod": "Horizontal", "fillOrigin": 2})",
                                    "fillOrigin"},
                      BadUiProperty{"Border", "Image", R"({"border": [1, 2]})", "border"},
                      BadUiProperty{"Alignment", "Label", R"({"alignment": "Middle"})", "alignment"},
                      BadUiProperty{"FontSize", "Label", R"({"fontSize": 0})", "fontSize"},
                      BadUiProperty{"ScaleMode", "CanvasScaler", R"({"uiScaleMode": "Stretch"})", "uiScaleMode"},
                      BadUiProperty{"Match", "CanvasScaler", R"({"matchWidthOrHeight": 2})", "matchWidthOrHeight"},
                      BadUiProperty{"Unknown", "Button", R"({"onClick": "Play"})", "onClick"},
                      BadUiProperty{"Limit", "TextInput", R"({"characterLimit": -1})", "characterLimit"}),
    [](const auto& p) { return std::string(p.param.name); });
