// Toggles with groups and text inputs fed through the text-input queue, driven by taps.
#include "engine/input/TextInputQueue.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/Toggle.h"

#include "UiFixture.h"

using namespace engine;
using uitest::UiFixture;

namespace {
// Runs toggles in a group and a text input inside a stepped app and checks what they store, what
// they show and what they report. Touches come from the fixture's taps; text goes into the
// text-input queue, where it waits until the app steps, so a step stands between pushing keys and
// checking the field. Listeners append to vectors, which lets a test compare the exact order and
// number of notifications as well as the final state.
struct Tabs {
  ToggleGroup* group;
  Toggle* toggles[3];
  Image* checks[3];
  std::vector<std::string> heard;
};
}  // namespace

class ToggleTest : public UiFixture {
 protected:
  // The bar is 720x100 around (360, 100), so its lower-left corner is (0, 50). Tab i sits at (100
  // + 200 * i, 50) inside it, which puts the tabs at scene (100, 100), (300, 100) and (500, 100),
  // the points the tests tap.
  Tabs MakeTabs(bool allowSwitchOff) {
    SceneObject* canvas = MakeCanvas("C", 0);
    Tabs tabs{};
    SceneObject* bar = MakeObject("Tabs", canvas, {360, 100}, {720, 100});
    tabs.group = bar->AddComponent<ToggleGroup>();
    tabs.group->allowSwitchOff = allowSwitchOff;
    for (int i = 0; i < 3; ++i) {
      SceneObject* o = MakeObject(fmt::format("Tab{}", i).c_str(), bar, {100.f + 200.f * i, 50}, {150, 80});
      o->AddComponent<Image>();
      tabs.toggles[i] = o->AddComponent<Toggle>();
      tabs.checks[i] = MakeImage("Check", o, {75, 40}, {20, 20});
      // The checkmark covers the middle of the toggle, just where the taps land; with this off,
      // the hit goes to the toggle's own image.
      tabs.checks[i]->raycastTarget = false;
      tabs.toggles[i]->SetCheckmark(tabs.checks[i]);
      tabs.toggles[i]->SetGroup(tabs.group);
    }
    return tabs;
  }
};

TEST_F(ToggleTest, GroupKeepsOneOnAndTellsBothSides) {
  Tabs tabs = MakeTabs(false);
  std::vector<std::string> heard;
  // i is captured by value so that each entry carries its own tab's number; the loop variable is
  // gone by the time a listener runs.
  for (int i = 0; i < 3; ++i)
    tabs.toggles[i]->Listen(tabs.toggles[i]->onValueChanged,
                            [&heard, i](bool on) { heard.push_back(fmt::format("{}:{}", i, on)); });
  tabs.toggles[0]->SetIsOn(true);
  app.Step(1.0 / 60);
  EXPECT_EQ(heard, (std::vector<std::string>{"0:true"}));
  heard.clear();

  Tap({300, 100});  // Tab1
  EXPECT_TRUE(tabs.toggles[1]->IsOn());
  EXPECT_FALSE(tabs.toggles[0]->IsOn());
  // One tap gives two notifications, and the toggle going off reports before the one coming on.
  EXPECT_EQ(heard, (std::vector<std::string>{"0:false", "1:true"}));
  // The checkmark is hidden through its tint's alpha, not by disabling the image.
  EXPECT_FLOAT_EQ(tabs.checks[0]->tint.a, 0);
  EXPECT_FLOAT_EQ(tabs.checks[1]->tint.a, 1);
  heard.clear();

  Tap({300, 100});  // the one on stays on
  EXPECT_TRUE(tabs.toggles[1]->IsOn());
  EXPECT_TRUE(heard.empty());
  EXPECT_EQ(tabs.group->ActiveToggles(), (std::vector<Toggle*>{tabs.toggles[1]}));
}

TEST_F(ToggleTest, GroupThatAllowsNoneLetsTheLastOneGoOff) {
  Tabs tabs = MakeTabs(true);
  app.Step(1.0 / 60);
  Tap({500, 100});
  EXPECT_TRUE(tabs.toggles[2]->IsOn());
  Tap({500, 100});
  EXPECT_FALSE(tabs.toggles[2]->IsOn());
  EXPECT_FALSE(tabs.group->AnyTogglesOn());
}

TEST_F(ToggleTest, DestroyedToggleLeavesTheGroup) {
  Tabs tabs = MakeTabs(false);
  tabs.toggles[2]->SetIsOn(true);
  app.Step(1.0 / 60);
  tabs.toggles[2]->Owner()->Destroy();
  app.Step(1.0 / 60);
  // The group does not turn another toggle on when its active one dies, even though it forbids
  // switching off.
  EXPECT_TRUE(tabs.group->ActiveToggles().empty());
  Tap({100, 100});
  EXPECT_TRUE(tabs.toggles[0]->IsOn());
}

class TextInputTest : public UiFixture {
 protected:
  void SetUp() override {
    SceneObject* canvas = MakeCanvas("C", 0);
    SceneObject* field = MakeObject("Name", canvas, {200, 200}, {300, 60});
    field->AddComponent<Image>();
    input = field->AddComponent<TextInput>();
    input->characterLimit = 5;
    shown = MakeObject("Text", field, {150, 30}, {280, 50})->AddComponent<Label>();
    shown->raycastTarget = false;
    hint = MakeObject("Placeholder", field, {150, 30}, {280, 50})->AddComponent<Label>();
    hint->SetText("Your name");
    hint->raycastTarget = false;
    input->SetTextComponent(shown);
    input->SetPlaceholder(hint);
    MakeImage("Elsewhere", canvas, {500, 500}, {100, 100});
    input->Listen(input->onValueChanged, [this](const std::string& t) { changes.push_back(t); });
    input->Listen(input->onEndEdit, [this](const std::string& t) { ended.push_back(t); });
    app.Step(1.0 / 60);
  }
  TextInputQueue& Keys() { return app.Service<TextInputQueue>(); }

  TextInput* input = nullptr;
  Label* shown = nullptr;
  Label* hint = nullptr;
  std::vector<std::string> changes, ended;
};

TEST_F(TextInputTest, TypingNeedsFocusAndKeepsToTheLimitInCharacters) {
  // Without focus the text is dropped, not kept for later: it does not turn up once the field is
  // focused below.
  Keys().PushText("ignored");
  app.Step(1.0 / 60);
  EXPECT_EQ(input->GetText(), "");
  EXPECT_TRUE(hint->Enabled());

  Tap({200, 200});
  EXPECT_TRUE(input->IsFocused());
  EXPECT_TRUE(Keys().WantsText());
  // Each push is applied and reported by itself: 2 characters, then 3 more to reach the limit of
  // 5. In UTF-8 that is 2 + 3 * 3 = 11 bytes, so a limit counted in bytes would stop after the
  // first Thai character.
  Keys().PushText("ab");
  Keys().PushText("ชนะ!");  // three Thai characters fill the limit; the rest is cut
  app.Step(1.0 / 60);
  EXPECT_EQ(input->GetText(), "abชนะ");
  EXPECT_EQ(TextInput::CharacterCount(input->GetText()), 5);
  EXPECT_EQ(shown->GetText(), "abชนะ");
  EXPECT_FALSE(hint->Enabled());
  Keys().PushBackspace();
  app.Step(1.0 / 60);
  EXPECT_EQ(input->GetText(), "abชน") << "backspace removes one whole character";
  EXPECT_EQ(changes, (std::vector<std::string>{"ab", "abชนะ", "abชน"}));

  Tap({500, 500});  // a tap elsewhere ends editing
  EXPECT_FALSE(input->IsFocused());
  EXPECT_FALSE(Keys().WantsText());
  EXPECT_EQ(ended, (std::vector<std::string>{"abชน"}));
}

TEST_F(TextInputTest, SubmitEndsEditingAndBadBytesAreDropped) {
  Tap({200, 200});
  Keys().PushText("a\x01\xff\xc3");  // control char, invalid byte, cut-off sequence
  Keys().PushText("<b>");            // typed markup is shown as typed
  Keys().PushSubmit();
  // Only four of five characters are used, so an "l" would still fit; it stays out because the
  // submit queued before it has already ended the editing.
  Keys().PushText("late");
  app.Step(1.0 / 60);
  EXPECT_EQ(input->GetText(), "a<b>");
  EXPECT_EQ(shown->Runs().size(), 1u);
  EXPECT_EQ(shown->Runs()[0].text, "a<b>");
  EXPECT_EQ(ended, (std::vector<std::string>{"a<b>"}));
  EXPECT_FALSE(input->IsFocused());
  // The limit also holds for text set from code, with no focus.
  input->SetText("toolongtext");
  EXPECT_EQ(input->GetText(), "toolo");
}
