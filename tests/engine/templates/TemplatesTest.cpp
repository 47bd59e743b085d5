// Object templates: tree building, hook order, property and rect reading, nested templates,
// the one-line errors for bad input, child lookups, the parse-once cache and async loads.
#include "engine/app/Application.h"
#include "engine/assets/AssetLoader.h"
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/ChildLookup.h"
#include "engine/templates/ComponentRegistry.h"
#include "engine/templates/Templates.h"
#include "engine/time/Clock.h"
#include "tests/support/TempDir.h"

#include "TemplateTestProbe.h"
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

using namespace engine;
namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

// Each test builds objects from template files or in-memory JSON, then checks the tree, the hooks
// its probes recorded and the error lines logged. The fixture points the asset root at the test
// data and registers the probe component; its helpers turn the shared event list into tags,
// positions and probes. What a test sees before its first Step was done by Instantiate or
// SetActive alone; Start, Update and the final removal of destroyed objects need a Step. The event
// list, live count, asset root and template cache outlast a single test, so SetUp and TearDown put
// back what the next test depends on.
class TemplatesTest : public ::testing::Test {
 protected:
  // The old root is saved before it is replaced, so TearDown can restore it. Cached templates are
  // keyed by path without the root, so the cache is emptied after the switch; otherwise a tree
  // parsed under another root could answer for the same path. The event list is a static shared by
  // all tests and starts empty here.
  void SetUp() override {
    previousRoot_ = Assets::Root();
    Assets::SetRoot(fs::path(BINGO_SOURCE_DIR) / "tests" / "data");
    Templates::ClearCache();
    ComponentRegistry::Global().Register<probe::TestProbe>("TestProbe");
    probe::Events().clear();
  }
  // Some tests move the root to a temporary directory and load files from it. Dropping the cache
  // and restoring the root keeps those trees and that path from reaching the next test. The
  // application is a member, so it is still alive here and goes only when the fixture is
  // destroyed.
  void TearDown() override {
    Templates::ClearCache();
    Assets::SetRoot(previousRoot_);
  }

  // Returns the tags that recorded this hook, in the order they ran and with repeats kept, so both
  // counts and sequences can be compared. Events are split at the last colon: "root:Awake" asked
  // for "Awake" gives "root".
  static std::vector<std::string> TagsWith(std::string_view hook) {
    std::vector<std::string> tags;
    for (const auto& e : probe::Events()) {
      const size_t colon = e.rfind(':');
      if (e.substr(colon + 1) == hook) tags.push_back(e.substr(0, colon));
    }
    return tags;
  }
  // Position of the first matching event, or -1 if it was never recorded. Since -1 is less than
  // every real position, an order check such as "a before b" also needs proof that a happened at
  // all.
  static int IndexOf(const std::string& event) {
    auto& ev = probe::Events();
    auto it = std::find(ev.begin(), ev.end(), event);
    return it == ev.end() ? -1 : static_cast<int>(it - ev.begin());
  }
  // Counts records of level Error only; each comparison adds 0 or 1. Warnings and information
  // lines do not disturb the tests that demand exactly one error.
  static int ErrorLines(const LogCapture& log) {
    int n = 0;
    for (const auto& r : log.Records()) n += r.level == LogLevel::Error;
    return n;
  }
  // An empty path means the root itself. The result is null when the child or its probe is
  // missing, so callers that dereference it directly must name a part the template is known to
  // have.
  static probe::TestProbe* ProbeAt(SceneObject* root, std::string_view path) {
    SceneObject* o = path.empty() ? root : root->Find(path);
    return o ? o->GetComponent<probe::TestProbe>() : nullptr;
  }

  // A new fixture object is made for each test, so each one gets its own application and scene. It
  // is constructed before SetUp runs, and frames advance only when a test calls Step.
  Application app{std::make_unique<SteppedClockSource>()};
  fs::path previousRoot_;
};

using testsupport::TempDir;

// Creates the parent directories first and replaces a file that already exists, which the cache
// test uses to change a template on disk. The stream is a temporary, so the text is flushed and
// the file closed before the function returns.
void WriteFile(const fs::path& file, std::string_view text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Building and hook order
// ---------------------------------------------------------------------------------------------
TEST_F(TemplatesTest, ReadsEveryPropertyBeforeAnyAwakeThenStartsBeforeUpdate) {
  SceneObject* holder = SceneObject::Create("Holder");
  SceneObject* root = Templates::Instantiate("Templates/Sample", holder);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->Parent(), holder);

  auto& ev = probe::Events();
  const auto firstAwake = std::find_if(ev.begin(), ev.end(), [](auto& e) { return e.ends_with(":Awake"); });
  const auto lastRead = std::find_if(ev.rbegin(), ev.rend(), [](auto& e) { return e.ends_with(":Read"); });
  ASSERT_NE(firstAwake, ev.end());
  // The base of a reverse iterator points one past the element found, hence the + 1 on the other
  // side. Nine reads at 0 to 8 and a first Awake at 9 give 9 < 10; a read at 10 would give 11 < 10
  // and fail.
  EXPECT_LT(lastRead.base() - ev.begin(), firstAwake - ev.begin() + 1) << "a property read came after an Awake";
  // Root, coin, hidden, off, button and label make six; Cancel includes the button template again
  // and adds a component, giving button, label and cancel-extra, nine in all. Inactive parts are
  // counted too, because reading does not depend on activity.
  EXPECT_EQ(TagsWith("Read").size(), 9u) << "every component of the tree, nested ones included, reads its properties";

  // Inactive objects (Hidden, the inactive Cancel button) do not awake; a disabled
  // component on an active object awakes but is not enabled.
  const std::vector<std::string> awoken = TagsWith("Awake");
  // A set ignores order and repeats, so a second "button" from Cancel would not show here. The
  // absence of "cancel-extra" is what shows that Cancel stayed asleep.
  EXPECT_EQ(std::set<std::string>(awoken.begin(), awoken.end()),
            (std::set<std::string>{"root", "coin", "off", "button", "label"}));
  EXPECT_EQ(IndexOf("off:OnEnable"), -1);
  EXPECT_LT(IndexOf("root:Awake"), IndexOf("coin:Awake")) << "parents awake before their children";
  EXPECT_LT(IndexOf("button:Awake"), IndexOf("label:Awake"));

  // Awake already sees the whole tree.
  EXPECT_EQ(ProbeAt(root, "")->found, root->Find("Top/CoinText"));
  // The probe looks its part up in Awake with a path relative to its own object, so the nested
  // button finds its label without knowing where the button sits in the outer tree.
  EXPECT_EQ(ProbeAt(root, "Button")->found, root->Find("Button/Label"));

  EXPECT_EQ(IndexOf("root:Start"), -1) << "Start waits for the frame loop";
  // One frame is enough for both Start and the first Update. The probe records only its first
  // Update, so the positions compared below are unambiguous.
  app.Step(1.0 / 60);
  for (const char* tag : {"root", "coin", "button", "label"}) {
    const int start = IndexOf(std::string(tag) + ":Start");
    const int update = IndexOf(std::string(tag) + ":Update");
    EXPECT_GE(start, 0) << tag;
    EXPECT_LT(start, update) << tag;
  }
  EXPECT_EQ(IndexOf("off:Start"), -1);
  EXPECT_EQ(IndexOf("hidden:Start"), -1);

  // No Step follows, so the Awake must happen inside SetActive itself and not on the next frame.
  root->Find("Hidden")->SetActive(true);
  EXPECT_GE(IndexOf("hidden:Awake"), 0) << "an inactive part awakes when it is shown";
}

TEST_F(TemplatesTest, AppliesNamesActivityLayersRectsAndProperties) {
  SceneObject* root = Templates::Instantiate("Templates/Sample");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->Parent(), nullptr);
  EXPECT_EQ(root->Name(), "Sample");
  std::vector<std::string> names;
  for (int i = 0; i < root->ChildCount(); ++i) names.push_back(root->Child(i)->Name());
  // Children keep the order of the file, and inactive ones such as Hidden and Cancel are counted
  // and listed like the rest.
  EXPECT_EQ(names, (std::vector<std::string>{"Top", "Hidden", "Off", "Button", "Cancel"}));

  const RectTransform& full = root->Transform();
  EXPECT_EQ(full.anchorMin, (Vec2{0, 0}));
  EXPECT_EQ(full.anchorMax, (Vec2{1, 1}));
  EXPECT_EQ(full.sizeDelta, (Vec2{0, 0}));
  const RectTransform& top = root->Find("Top")->Transform();
  EXPECT_EQ(top.anchorMin, (Vec2{0, 1}));
  EXPECT_EQ(top.anchorMax, (Vec2{1, 1}));
  EXPECT_EQ(top.pivot, (Vec2{0.5f, 1}));
  EXPECT_EQ(top.anchoredPosition, (Vec2{0, -10}));
  EXPECT_EQ(top.sizeDelta, (Vec2{-20, 120}));
  EXPECT_FLOAT_EQ(top.rotation, 15);
  EXPECT_EQ(top.scale, (Vec2{2, 0.5f}));
  // CoinText gives no size of its own, so this is the default of 100 by 100, not something taken
  // over from Top, whose size is -20 by 120.
  EXPECT_EQ(root->Find("Top/CoinText")->Transform().sizeDelta, (Vec2{100, 100})) << "absent members keep the defaults";

  EXPECT_EQ(root->Layer(), 5);
  // Each node may set its own layer: CoinText is on 7 although the root is on 5.
  EXPECT_EQ(root->Find("Top/CoinText")->Layer(), 7);
  EXPECT_FALSE(root->Find("Hidden")->ActiveSelf());
  EXPECT_TRUE(root->Find("Top")->ActiveInHierarchy());

  EXPECT_EQ(ProbeAt(root, "")->count, 3);
  EXPECT_EQ(ProbeAt(root, "")->TypeName(), "TestProbe");
  const Color coin = ProbeAt(root, "Top/CoinText")->color;
  EXPECT_FLOAT_EQ(coin.r, 1);
  // A channel byte of 128 becomes 128 / 255, about 0.50196, which is not exact in a float, so this
  // comparison allows a small difference.
  EXPECT_NEAR(coin.g, 128.f / 255, 1e-6);
  EXPECT_FLOAT_EQ(coin.b, 0);
  EXPECT_FALSE(ProbeAt(root, "Off")->Enabled());
}

TEST_F(TemplatesTest, NestedTemplateTakesOverridesAndExtraParts) {
  SceneObject* root = Templates::Instantiate("Templates/Sample");
  ASSERT_NE(root, nullptr);
  // Without overrides the nested root keeps its own name, layer and rect members.
  SceneObject* button = root->Find("Button");
  ASSERT_NE(button, nullptr);
  // The including root is on layer 5, so 6 can only come from the nested file: the outer layer is
  // not pushed onto an included template.
  EXPECT_EQ(button->Layer(), 6);
  // Rects merge member by member. The size is left out by the including node and comes from the
  // nested file, while the position it does give replaces the nested one.
  EXPECT_EQ(button->Transform().sizeDelta, (Vec2{200, 80}));
  EXPECT_EQ(button->Transform().anchoredPosition, (Vec2{0, 40})) << "the including node's rect member wins";
  ASSERT_NE(button->Find("Label"), nullptr);

  // Overridden name and activity; extra components and children come after its own.
  SceneObject* cancel = root->Find("Cancel");
  ASSERT_NE(cancel, nullptr);
  EXPECT_FALSE(cancel->ActiveSelf());
  auto probes = cancel->GetComponents<probe::TestProbe>();
  ASSERT_EQ(probes.size(), 2u);
  EXPECT_EQ(probes[0]->tag, "button");
  EXPECT_EQ(probes[1]->tag, "cancel-extra");
  ASSERT_EQ(cancel->ChildCount(), 2);
  EXPECT_EQ(cancel->Child(0)->Name(), "Label");
  EXPECT_EQ(cancel->Child(1)->Name(), "Badge");

  EXPECT_EQ(Templates::SourceOf(root->Find("Button/Label")), "Templates/Button");
  // Badge is an extra child given by the including node, yet it hangs under the nested root and is
  // reported with that root's template. The source follows the place in the tree, not the file
  // that lists the node.
  EXPECT_EQ(Templates::SourceOf(root->Find("Cancel/Badge")), "Templates/Button");
  EXPECT_EQ(Templates::SourceOf(root->Find("Top/CoinText")), "Templates/Sample");
  // An object made in code has no template, and the answer is an empty string, not an error.
  EXPECT_EQ(Templates::SourceOf(SceneObject::Create("Plain")), "");
}

TEST_F(TemplatesTest, InactiveRootOrParentDefersAwake) {
  SceneObject* parent = SceneObject::Create("Closed");
  parent->SetActive(false);
  SceneObject* root = Templates::Instantiate("Templates/Button", parent);
  ASSERT_NE(root, nullptr);
  // The root's own flag stays true under a closed parent; only the parent holds back its Awake.
  // Opening the parent then wakes the tree at once, parent before child, without a frame.
  EXPECT_TRUE(root->ActiveSelf());
  EXPECT_TRUE(TagsWith("Awake").empty());
  parent->SetActive(true);
  EXPECT_EQ(TagsWith("Awake"), (std::vector<std::string>{"button", "label"}));

  // The comparison below is against the whole list, so the events of the first tree must go first.
  probe::Events().clear();
  SceneObject* hidden = Templates::Instantiate(Json::parse(R"({"name": "H", "active": false,
      "components": [{"type": "TestProbe", "properties": {"tag": "h"}}]})"));
  ASSERT_NE(hidden, nullptr);
  EXPECT_FALSE(hidden->ActiveSelf());
  // The single read shows that properties are applied even to an inactive root, while neither
  // Awake nor OnEnable runs.
  EXPECT_EQ(probe::Events(), (std::vector<std::string>{"h:Read"}));
}

TEST_F(TemplatesTest, AnAwakeMayInstantiateAnotherTemplate) {
  SceneObject* root = Templates::Instantiate(Json::parse(R"({"name": "List",
      "components": [{"type": "TestProbe", "properties": {"tag": "list", "spawn": "Templates/Button"}}],
      "children": [{"name": "Footer", "components": [{"type": "TestProbe", "properties": {"tag": "footer"}}]}]})"),
                                             nullptr, "Views/List");
  ASSERT_NE(root, nullptr);
  probe::TestProbe* list = ProbeAt(root, "");
  ASSERT_NE(list->spawned, nullptr);
  // Instantiate is entered a second time from within the first one's Awake pass. The spawned
  // button joins the outer root beside Footer, which makes two children.
  EXPECT_EQ(list->spawned->Parent(), root);
  EXPECT_EQ(root->ChildCount(), 2);
  EXPECT_EQ(Templates::SourceOf(list->spawned->Find("Label")), "Templates/Button");
  // The third argument of Instantiate serves as the source name for JSON that has no file. It must
  // survive the inner call, or Footer would be credited to the button template.
  EXPECT_EQ(Templates::SourceOf(root->Find("Footer")), "Views/List");
  EXPECT_GE(IndexOf("label:Awake"), 0);
  EXPECT_GE(IndexOf("footer:Awake"), 0) << "the outer tree finishes activating after the inner one";
}

TEST_F(TemplatesTest, APropertyMayNameATemplateToInstantiateLater) {
  SceneObject* root = Templates::Instantiate(Json::parse(R"({"name": "Shop",
      "components": [{"type": "TestProbe", "properties": {"tag": "shop", "item": "Templates/Button"}}]})"));
  ASSERT_NE(root, nullptr);
  // Reading the property loads the template and keeps a handle to it in the probe. The handle
  // tests true once it holds a template and can be instantiated any number of times.
  const ObjectTemplate& item = ProbeAt(root, "")->item;
  ASSERT_TRUE(item);
  EXPECT_EQ(item.Path(), "Templates/Button");
  EXPECT_EQ(item.RootName(), "Button");
  EXPECT_EQ(IndexOf("button:Read"), -1) << "naming a template does not build it";
  for (int i = 0; i < 3; ++i) ASSERT_NE(Templates::Instantiate(item, root), nullptr);
  EXPECT_EQ(root->ChildCount(), 3);
  // One for the shop plus three times two makes seven. The three buttons share a name and a
  // parent, and none replaces another.
  EXPECT_EQ(TagsWith("Awake").size(), 7u);  // the shop, then a button and its label each time
}

// ---------------------------------------------------------------------------------------------
// Bad input: one line naming the file and the node, nothing left, nothing awoken
// ---------------------------------------------------------------------------------------------
TEST_F(TemplatesTest, BadNodesFailWithOneLineAndLeaveNothing) {
  struct Case {
    const char* json;
    const char* line;  // a fragment of the one error line
  };
  // Expected lines give the file, a colon and the path of node names. A node that has no usable
  // name is shown by its index instead, such as R/[0]. A name with a slash is refused because
  // paths use the slash as separator. The missing type is reported for component [1], not [0],
  // because the loop below puts a good component in front.
  const Case cases[] = {
      {R"({"name": "R", "children": [{"name": "C", "components": [{"type": "Nope"}]}]})",
       "Case.json:R/C: unknown component type 'Nope'"},
      {R"({"name": "R", "components": [{"type": "TestProbe", "properties": {"count": "three"}}]})",
       "Case.json:R: property 'count' must be an integer (component 'TestProbe')"},
      {R"({"name": "R", "components": [{"type": "TestProbe", "properties": {"tag": "t", "colour": "#FFFFFF"}}]})",
       "Case.json:R: component 'TestProbe': unknown property 'colour'"},
      {R"({"name": "R", "components": [{"type": "TestProbe", "properties": ["tag"]}]})",
       "Case.json:R: properties must be an object"},
      {R"({"name": "R", "components": [{"type": "TestProbe", "properties": {"list": "1,2"}}]})",
       "Case.json:R: [json.exception.type_error"},
      {R"({"name": "R", "components": [{"properties": {}}]})", "Case.json:R: component [1] needs a 'type' name"},
      {R"({"name": "R", "components": [{"type": "TestProbe", "enable": false}]})",
       "Case.json:R: component 'TestProbe': unknown member 'enable'"},
      {R"({"name": "R", "components": {"type": "TestProbe"}})", "Case.json:R: member 'components' must be an array"},
      {R"({"name": "R", "children": [{"name": "A"}, 7]})", "Case.json:R/[1]: a node must be a JSON object"},
      {R"({"name": "R", "children": [{"layer": 3}]})", "Case.json:R/[0]: a child node needs a 'name'"},
      {R"({"name": "R", "children": [{"name": "A/B"}]})", "Case.json:R/[0]: member 'name' must be a non-empty string"},
      {R"({"name": "R", "children": {"name": "A"}})", "Case.json:R: member 'children' must be an array"},
      {R"({"name": "R", "chidren": []})", "Case.json:R: unknown member 'chidren'"},
      {R"({"name": "R", "active": "yes"})", "Case.json:R: member 'active' must be true or false"},
      {R"({"name": "R", "children": [{"name": "A", "layer": 1.5}]})",
       "Case.json:R/A: member 'layer' must be an integer"},
      {R"({"name": "R", "rect": {"pivot": [1]}})", "Case.json:R rect: property 'pivot' must be [x, y]"},
      {R"({"name": "R", "rect": {"position": [1, 2]}})", "Case.json:R: rect: unknown member 'position'"},
      {R"({"name": "R", "rect": [0, 0]})", "Case.json:R: member 'rect' must be an object"},
      {R"({"name": "R", "children": [{"name": "A", "template": 5}]})",
       "Case.json:R/A: member 'template' must be an asset path"},
      {R"({"name": "R", "children": [{"name": "A", "template": "Templates/Missing"}]})",
       "Case.json:R/A: nested template Templates/Missing.json: no such template file"},
      {R"({"name": "R", "children": [{"name": "A", "template": "../Templates/Button"}]})",
       "Case.json:R/A: nested template refused template path '../Templates/Button'"},
      {R"([1, 2])", "Case.json:[root]: a node must be a JSON object"},
      {R"({"name": "R", "children": [{"name": "List", "components": [{"type": "TestProbe", "properties": {"item": "Templates/Gone"}}]}]})",
       "Case.json:R/List: property 'item': template Templates/Gone.json: no such template file (component "
       "'TestProbe')"},
      {R"({"name": "R", "components": [{"type": "TestProbe", "properties": {"item": "Templates/Broken"}}]})",
       "Case.json:R: property 'item': template Templates/Broken.json: not valid JSON"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    probe::Events().clear();
    SceneObject* parent = SceneObject::Create("Parent");
    LogCapture log;
    // A good component and child first, so that something is built before the error.
    Json json = Json::parse(c.json);
    // Two kinds of case are left untouched: a root that is not an object, and a 'components'
    // member that is not an array. Adding a component there would throw or replace the very
    // mistake being tested.
    if (json.is_object() && (!json.contains("components") || json["components"].is_array())) {
      if (!json.contains("components")) json["components"] = Json::array();
      json["components"].insert(json["components"].begin(),
                                Json{{"type", "TestProbe"}, {"properties", {{"tag", "first"}}}});
    }
    EXPECT_EQ(Templates::Instantiate(json, parent, "Case.json"), nullptr);
    EXPECT_EQ(ErrorLines(log), 1);
    // The failure message shows the last record, but calling back() on an empty vector is
    // undefined, so an empty log is handled first.
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.line)) << (log.Records().empty() ? "" : log.Records().back().text);
    EXPECT_TRUE(TagsWith("Awake").empty());
    // Checked before any Step: the failed tree can no longer be found under its parent right away,
    // while the objects themselves are freed during the next frame.
    EXPECT_EQ(parent->Find("R"), nullptr);
    app.Step(1.0 / 60);
    EXPECT_EQ(parent->ChildCount(), 0) << "the partial tree is destroyed";
    // The live count covers the whole process, so zero means that no probe from this case or an
    // earlier one is still held.
    EXPECT_EQ(probe::Live(), 0);
    EXPECT_EQ(TagsWith("OnDestroy").size(), 0u) << "no hooks run for a tree that never awoke";
    parent->Destroy();
    // Destroy takes effect in a frame, so this Step clears the parent before the next case starts.
    app.Step(1.0 / 60);
  }
}

TEST_F(TemplatesTest, BadFilesFailWithOneLineNamingTheFile) {
  struct Case {
    const char* path;
    const char* line;
  };
  // Paths are given without the extension, which the messages add. Paths that climb out, start at
  // the file system root or use backslashes are refused as written. When a nested file fails, the
  // line names the innermost file and node first and then the node that included it. CycleA
  // includes CycleB, which includes CycleA again, so the cycle is reported at the node ToA in
  // CycleB.
  const Case cases[] = {
      {"Templates/Nope", "Templates: Templates/Nope.json: no such template file"},
      {"Templates/Broken", "Templates: Templates/Broken.json: not valid JSON"},
      {"../Templates/Sample", "Templates: refused template path '../Templates/Sample'"},
      {"/etc/passwd", "Templates: refused template path '/etc/passwd'"},
      {"Templates\\Sample", "Templates: refused template path 'Templates\\Sample'"},
      {"Templates/UnknownComponent",
       "Templates: Templates/UnknownComponent.json:Unknown/Child: unknown component type 'Mystery'"},
      {"Templates/BadOuter",
       "Templates: Templates/BadInner.json:Inner/Part: unknown component type 'NoSuchComponent' "
       "(in Templates/BadOuter.json:Outer/Slot)"},
      {"Templates/CycleA",
       "Templates: Templates/CycleB.json:B/Deep/ToA: template 'Templates/CycleA' includes itself "
       "(in Templates/CycleA.json:A/ToB)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    probe::Events().clear();
    LogCapture log;
    // No parent is passed, so a leftover tree would show up as an extra root of the scene; the
    // count is compared again after the Step that frees it.
    const int rootsBefore = app.GetScene().RootCount();
    EXPECT_EQ(Templates::Instantiate(c.path), nullptr);
    EXPECT_EQ(ErrorLines(log), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.line)) << (log.Records().empty() ? "" : log.Records().back().text);
    EXPECT_TRUE(TagsWith("Awake").empty());
    app.Step(1.0 / 60);
    EXPECT_EQ(app.GetScene().RootCount(), rootsBefore);
    EXPECT_EQ(probe::Live(), 0);
  }
}

TEST_F(TemplatesTest, DeepNestingFailsWithOneLineNamingTheFile) {
  // A chain of `levels` objects, each the only child of the one before; the last one may
  // include another template.
  auto chain = [](int levels, const std::string& leafTemplate) {
    std::string text;
    // Each level opens one object and one array, so the text nests 2 x levels + 1 deep and holds
    // levels + 1 objects. With 120 levels that is 241 deep, within the bound of 256 for a file,
    // and 121 objects.
    for (int i = 0; i < levels; ++i) text += R"({"name":"n","children":[)";
    text += leafTemplate.empty() ? std::string(R"({"name":"leaf"})")
                                 : std::string(R"({"name":"leaf","template":")") + leafTemplate + R"("})";
    for (int i = 0; i < levels; ++i) text += "]}";
    return text;
  };
  TempDir dir;
  WriteFile(dir.Path() / "Deep" / "Huge.json", chain(50000, ""));
  WriteFile(dir.Path() / "Deep" / "Fine.json", chain(100, ""));
  // Each file stays within the JSON bound; together they nest 3 x 121 objects.
  WriteFile(dir.Path() / "Deep" / "A.json", chain(120, "Deep/B"));
  WriteFile(dir.Path() / "Deep" / "B.json", chain(120, "Deep/C"));
  WriteFile(dir.Path() / "Deep" / "C.json", chain(120, ""));
  Assets::SetRoot(dir.Path());
  struct Case {
    const char* path;
    const char* line;
  };
  // Huge nests 100001 deep and is stopped by the bound on the text. A, B and C each pass that
  // bound; A and B together stay at 242 objects or fewer, so the object limit is crossed inside C,
  // and the line names B as the file that included it.
  const Case cases[] = {
      {"Deep/Huge", "Templates: Deep/Huge.json: nests arrays and objects deeper than 256 levels"},
      {"Deep/A", "objects nest more than 256 deep (in Deep/B.json:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    LogCapture log;
    EXPECT_EQ(Templates::Instantiate(c.path), nullptr);
    EXPECT_EQ(ErrorLines(log), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.line)) << (log.Records().empty() ? "" : log.Records().back().text);
    app.Step(1.0 / 60);
  }
  SceneObject* fine = Templates::Instantiate("Deep/Fine");
  ASSERT_NE(fine, nullptr) << "a hundred levels are fine";
  fine->Destroy();
  // A parsed tree built in code is bounded the same way.
  Json deep = Json::object();
  Json* node = &deep;
  // Every pass makes an array with one empty object and moves into it, ending with 301 nested
  // objects. The pointer stays valid because no array is changed again after it is entered. No
  // file text is read here, so it is the object limit that must catch this tree.
  for (int i = 0; i < 300; ++i) {
    (*node)["name"] = "n";
    (*node)["children"] = Json::array({Json::object()});
    node = &(*node)["children"][0];
  }
  (*node)["name"] = "leaf";
  LogCapture log;
  EXPECT_EQ(Templates::Instantiate(deep, nullptr, "Code.json"), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "objects nest more than 256 deep"));
  app.Step(1.0 / 60);
}

// ---------------------------------------------------------------------------------------------
// Child lookups
// ---------------------------------------------------------------------------------------------
TEST_F(TemplatesTest, RequireChildFindsPartsOrNamesTheTemplate) {
  SceneObject* root = Templates::Instantiate("Templates/Sample");
  ASSERT_NE(root, nullptr);
  LogCapture log;
  EXPECT_EQ(RequireChild(root, "Top/CoinText"), root->Find("Top/CoinText"));
  EXPECT_EQ(RequireComponent<probe::TestProbe>(root, "Top/CoinText")->tag, "coin");
  // Successful lookups must be silent, so the count at the end of the test covers failures alone.
  EXPECT_TRUE(log.Records().empty());

  EXPECT_EQ(RequireChild(root, "Top/Missing"), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Templates/Sample: missing child 'Top/Missing'"));
  EXPECT_EQ(RequireComponent<probe::TestProbe>(root, "Top"), nullptr);
  // This message uses the full C++ type name with its namespace, unlike template errors, which use
  // the registered name TestProbe.
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Templates/Sample: child 'Top' has no probe::TestProbe component"));
  // From inside a nested template the nested file is named.
  EXPECT_EQ(RequireChild(ProbeAt(root, "Button"), "Icon"), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Templates/Button: missing child 'Icon'"));
  // Objects made in code are named by their path.
  SceneObject* plain = SceneObject::Create("Plain");
  EXPECT_EQ(RequireChild(plain, "Part"), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Plain: missing child 'Part'"));
  // RequireChild is called with objects and with components, so the cast states which kind of null
  // pointer is meant. A null object returns null instead of crashing.
  EXPECT_EQ(RequireChild(static_cast<SceneObject*>(nullptr), "Part"), nullptr);
  // Four failed lookups above and the null object make five, so each failure logs one line, the
  // null one included.
  EXPECT_EQ(log.Records().size(), 5u);
}

TEST_F(TemplatesTest, RequireChildLogsWhenAViewsPartIsMissingAtAwake) {
  LogCapture log;
  SceneObject* root = Templates::Instantiate(
      Json::parse(
          R"({"name": "V", "components": [{"type": "TestProbe", "properties": {"tag": "v", "needs": "Top/CoinText"}}]})"),
      nullptr, "Views/V");
  // A child missing at Awake is not a template error: the lookup logs its line, but the tree is
  // kept and returned. The capture has to start before Instantiate, because Awake runs inside it.
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(ProbeAt(root, "")->found, nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Views/V: missing child 'Top/CoinText'"));
}

// ---------------------------------------------------------------------------------------------
// Cache and asynchronous loads
// ---------------------------------------------------------------------------------------------
TEST_F(TemplatesTest, EachFileIsParsedOnce) {
  TempDir dir;
  Assets::SetRoot(dir.Path());
  WriteFile(dir.Path() / "UI" / "Once.json", R"({"name": "First"})");
  auto first = Templates::Load("UI/Once");
  ASSERT_TRUE(first);
  EXPECT_TRUE(Templates::IsCached("UI/Once"));
  WriteFile(dir.Path() / "UI" / "Once.json", R"({"name": "Second"})");
  auto again = Templates::Load("UI/Once");
  ASSERT_TRUE(again);
  // The addresses are compared, not the contents: equal trees parsed twice would still fail. The
  // file has been rewritten by now, so the old name below shows that the disk is not consulted
  // again.
  EXPECT_EQ(&first->Root(), &again->Root()) << "the cache hands out the same parsed tree";
  EXPECT_EQ(Templates::Instantiate("UI/Once")->Name(), "First");

  Templates::ClearCache();
  EXPECT_FALSE(Templates::IsCached("UI/Once"));
  EXPECT_EQ(Templates::Instantiate("UI/Once")->Name(), "Second");

  // A failure is not cached: the file may appear later.
  LogCapture log;
  EXPECT_FALSE(Templates::Load("UI/Later"));
  WriteFile(dir.Path() / "UI" / "Later.json", R"({"name": "Later"})");
  // Succeeds without a ClearCache in between, so the failed attempt left nothing behind that
  // blocks the path.
  EXPECT_TRUE(Templates::Load("UI/Later"));
}

TEST_F(TemplatesTest, AsyncLoadCompletesOnALaterFrame) {
  auto& loader = app.Service<AssetLoader>();
  app.Step(1.0 / 60);
  auto request = loader.LoadTemplateAsync("Templates/Button");
  auto missing = loader.LoadTemplateAsync("Templates/Nope");
  EXPECT_FALSE(request->IsDone());
  int callbacks = 0;
  // The callback is attached while the request is still pending. It captures the counter by
  // reference, which is fine because the counter outlives the Step that calls it.
  request->OnDone([&](const TemplateRequest& r) {
    ++callbacks;
    EXPECT_TRUE(r.Result().has_value());
  });
  EXPECT_FALSE(Templates::IsCached("Templates/Button")) << "nothing is read in the requesting frame";
  LogCapture log;
  // Both requests finish in this one frame. The log capture starts just before it, so it sees the
  // error for the missing file, which is logged when the load runs and not when it is requested.
  app.Step(1.0 / 60);
  ASSERT_TRUE(request->IsDone());
  EXPECT_EQ(callbacks, 1);
  ASSERT_TRUE(request->Result());
  EXPECT_EQ(request->Result()->Path(), "Templates/Button");
  SceneObject* root = Templates::Instantiate(*request->Result());
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->Find("Label")->Name(), "Label");

  ASSERT_TRUE(missing->IsDone());
  // A failed load also counts as done; callers tell it from success by the empty result.
  EXPECT_FALSE(missing->Result());
  EXPECT_EQ(ErrorLines(log), 1);
  EXPECT_TRUE(log.Contains("Templates/Nope.json: no such template file"));

  // Already cached: still not in the same frame.
  auto cached = loader.LoadTemplateAsync("Templates/Button");
  // A cached template keeps the same timing as an uncached one, so code that attaches its callback
  // after the request works in both cases.
  EXPECT_FALSE(cached->IsDone());
  app.Step(1.0 / 60);
  EXPECT_TRUE(cached->IsDone());
  // The later request hands out the tree that the first one parsed, so asynchronous loads share
  // the cache used by Load and Instantiate.
  EXPECT_EQ(&cached->Result()->Root(), &request->Result()->Root());
}
