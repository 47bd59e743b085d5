// The stand-alone chooser with its immediate start, and the untyped random picks.
#include "game/features/Utils.h"
#include "game/features/mainview/PlayGame.h"
#include "tests/game/features/FeatureFixture.h"

#include <set>

namespace {

// A panel with just the children the chooser works with. Its armature has the three idles but only
// one transition, 2to4, the one these tests set off; a test that picks another count needs its
// transition added here.
const char* kPanel = R"({"template": "Mox/ViewRoot", "components": [{"type": "BaseUI"}], "children": [
  {"name": "Panel", "rect": {"sizeDelta": [720, 600]},
   "components": [{"type": "PlayGame", "properties": {"spSelect": "Atlas/CommonUI#tab_select",
                                                      "spNormal": "Atlas/CommonUI#tab_normal"}}],
   "children": [
     {"name": "Choice", "children": [
       {"name": "Toggle0", "components": [{"type": "Image"}, {"type": "Button"}], "children": [{"name": "Text", "components": [{"type": "Label"}]}]},
       {"name": "Toggle1", "components": [{"type": "Image"}, {"type": "Button"}], "children": [{"name": "Text", "components": [{"type": "Label"}]}]},
       {"name": "Toggle2", "components": [{"type": "Image"}, {"type": "Button"}], "children": [{"name": "Text", "components": [{"type": "Label"}]}]}]},
     {"name": "Cards", "components": [{"type": "Armature", "properties": {"animations": [
        {"name": "1_idle", "length": 1}, {"name": "2_idle", "length": 1}, {"name": "4_idle", "length": 1},
        {"name": "2to4", "length": 0.3, "playTimes": 1}]}}]},
     {"name": "BtnPlay", "components": [{"type": "Image"}, {"type": "Button"}]}]}]})";

// The chooser is a component on a child of a plain view, so SetUp opens that view first and then
// takes the component from its Panel child. Tests call the handlers directly, without taps.
class PlayGameTest : public featuretest::FeatureTest {
 protected:
  void SetUp() override {
    FeatureTest::SetUp();
    if (HasFatalFailure()) return;
    // The three resources are written before StartGame, so that the start already finds this view
    // table. ShopView is listed too, because a player short of tickets is sent there; its template
    // is not written here and comes from the fixture's resources.
    WriteResource("UI/PlayPanel.json", kPanel);
    WriteResource("UI/LevelView.json", R"({"template": "Mox/ViewRoot", "components": [{"type": "BaseUI"}]})");
    WriteResource("Config/UIConfig.json", R"({"configs": [
      {"viewName": "PlayPanel", "templatePath": "UI/PlayPanel"},
      {"viewName": "LevelView", "templatePath": "UI/LevelView"},
      {"viewName": "ShopView", "templatePath": "UI/Shop/ShopView", "enableMask": true}]})");
    StartGame();
    if (HasFatalFailure()) return;
    Mox::BaseUI* panel = Open<Mox::BaseUI>("PlayPanel");
    ASSERT_NE(panel, nullptr);
    play = panel->Owner()->Find("Panel")->GetComponent<PlayGame>();
    ASSERT_NE(play, nullptr);
  }
  PlayGame* play = nullptr;
};

TEST_F(PlayGameTest, StartsAtOnceWithoutTheDeductAnimation) {
  EXPECT_EQ(play->mode(), LevelMode::CardByTow);
  // No frames run between this change and the start, so the start must not depend on the 2to4
  // transition having ended.
  play->OnChangeCheck(2);
  // The cost of four cards exactly: 4 - 4 leaves 0.
  user().SetTicket(4);
  play->OnPlayGameCallback();
  EXPECT_EQ(user().ticket(), 0);
  EXPECT_EQ(level().startTimes(), 1);
  ASSERT_EQ(feature->Events("level"), 1);
  EXPECT_EQ(feature->events.back().second["LevelStart_number"], 1);
  // One step is enough, as no deduct animation has to end before the level is shown.
  Step();
  EXPECT_EQ(level().levelMode, LevelMode::CardByFour);
  EXPECT_EQ(std::count(host.shown.begin(), host.shown.end(), "LevelView"), 1);
  EXPECT_TRUE(bridge->clicks.empty()) << "no click trace";
}

TEST_F(PlayGameTest, ShortOfTicketsOrWithALevelOpenItTakesNothing) {
  user().SetTicket(1);
  play->OnPlayGameCallback();
  RunFrames(0.5);
  EXPECT_TRUE(Mox::UIManager::Instance().IsOpen("ShopView"));
  EXPECT_EQ(user().ticket(), 1);
  EXPECT_EQ(feature->Events("level"), 0);

  Mox::UIManager::Instance().Show("LevelView");
  RunFrames(0.5);
  ASSERT_TRUE(Mox::UIManager::Instance().IsOpen("LevelView"));
  // Nine tickets cover the cost of 2, so the open level is the only reason left to refuse. The
  // checks below then hold for both refusals: no start counted and nothing shown by the host.
  user().SetTicket(9);
  play->OnPlayGameCallback();
  EXPECT_EQ(user().ticket(), 9);
  EXPECT_EQ(level().startTimes(), 0);
  EXPECT_TRUE(host.shown.empty());
}

TEST(UtilsTest, RandomPicksFromUntypedLists) {
  engine::LogCapture log;
  // An empty list has no valid index, so the key is -1 and the value an empty text, each without
  // throwing.
  EXPECT_EQ(Utils::getRandomKeyInArrayList(std::vector<int>{}), -1);
  EXPECT_EQ(Utils::getRandomValueInArrayList(std::vector<int>{}), "");
  EXPECT_TRUE(log.Contains("empty list"));

  const std::vector<int> list{10, 20, 30};
  std::set<int> keys;
  std::set<std::string> values;
  // With even picks, the chance that 200 draws miss one of three entries is about 10 to the power
  // of -35, so the full sets can be expected without fixing a seed. Keys are indices from 0,
  // values the entries as text.
  for (int i = 0; i < 200; ++i) {
    keys.insert(Utils::getRandomKeyInArrayList(list));
    values.insert(Utils::getRandomValueInArrayList(list));
  }
  EXPECT_EQ(keys, (std::set<int>{0, 1, 2}));
  EXPECT_EQ(values, (std::set<std::string>{"10", "20", "30"}));

  // Both entries are alike, so the typed result is 5 whichever is picked. Asking for another type
  // gives an empty result and a log line.
  const std::vector<std::any> ints{std::any(5), std::any(5)};
  EXPECT_EQ(Utils::getRandomValueInArrayList<int>(ints), 5);
  EXPECT_FALSE(Utils::getRandomValueInArrayList<std::string>(ints));
  EXPECT_TRUE(log.Contains("not of the asked type"));
}

}  // namespace
