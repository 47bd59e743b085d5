// Slot reel: column layout, the scroll distance and wrapping that stop the chosen item on the
// window line, scrolling again from where the items stand, and a stop id with no item.
#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/Templates.h"
#include "engine/time/Time.h"
#include "engine/ui/UiSetup.h"
#include "framework/widgets/ScrollMachine.h"
#include "framework/widgets/WidgetSetup.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>

using namespace engine;
using Mox::ScrollMachine;

namespace {

class ScrollMachineTest : public ::testing::Test {
 protected:
  ScrollMachineTest() {
    RegisterUiComponents();
    Mox::RegisterWidgetComponents();
  }
  ScrollMachine* MakeReel(int sprites) {
    SceneObject* o = SceneObject::Create("Reel");
    auto* reel = o->AddComponent<ScrollMachine>();
    auto json = std::make_shared<const nlohmann::ordered_json>(nlohmann::ordered_json::parse(
        R"({"name": "Item", "components": [{"type": "Image"}, {"type": "MachineItem"}]})"));
    reel->matchineItem = ObjectTemplate("Test/Item", "Test/Item.json", json);
    for (int i = 0; i < sprites; ++i) reel->randomSprites.push_back("Atlas/Slot/icon" + std::to_string(i));
    reel->Layout(0);
    return reel;
  }
  static float Height(const Mox::MachineItem* item) { return item->Owner()->Transform().anchoredPosition.y; }
  // Runs the scroll to its end; returns the number of finish calls.
  int ScrollToEnd(ScrollMachine* reel, int id) {
    int finished = 0;
    reel->StartScroll(id, [&finished] { ++finished; });
    for (int i = 0; i < 600 && finished == 0; ++i) app.Step(1.0 / 60);
    return finished;
  }
  Application app{std::make_unique<SteppedClockSource>()};
};

}  // namespace

TEST_F(ScrollMachineTest, LayoutOfEightDefaultItems) {
  ScrollMachine* reel = MakeReel(8);
  EXPECT_EQ(reel->itemCount, 8);
  EXPECT_FLOAT_EQ(reel->itemHeightDis, 109);
  EXPECT_FLOAT_EQ(reel->topPos_y, 218);
  EXPECT_FLOAT_EQ(reel->bottomPos_y, -654);
  EXPECT_FLOAT_EQ(reel->frameDis, 872);
  ASSERT_EQ(reel->machineItemList.size(), 8u);
  for (int i = 0; i < 8; ++i) {
    Mox::MachineItem* item = reel->machineItemList[static_cast<size_t>(i)];
    EXPECT_EQ(item->Owner()->Name(), "scrollItem_" + std::to_string(i));
    EXPECT_EQ(item->Owner()->Parent(), reel->Owner());
    EXPECT_FLOAT_EQ(Height(item), 109 - 109.0f * static_cast<float>(i));
    EXPECT_EQ(item->Sprite(), "Atlas/Slot/icon" + std::to_string(i));
  }
}

TEST_F(ScrollMachineTest, TheChosenItemStopsOnTheWindowLineAndTheColumnStaysWhole) {
  ScrollMachine* reel = MakeReel(8);
  // Above the line (item 0 at +109), on it (item 1) and below it (item 5 at −436), and then
  // again from wherever the previous scroll left the items.
  for (int id : {0, 1, 5, 7, 3, 3}) {
    SCOPED_TRACE(id);
    const double before = engine::Time::time();
    ASSERT_EQ(ScrollToEnd(reel, id), 1);
    EXPECT_NEAR(engine::Time::time() - before, reel->scrollTime, 0.1);
    EXPECT_NEAR(Height(reel->GetAwardItem()), 0, 0.05);
    EXPECT_FALSE(reel->IsScrolling());
    // Every item still stands on its own row of the column.
    std::set<long> rows;
    for (const auto* item : reel->machineItemList) {
      const float y = Height(item);
      EXPECT_GE(y, reel->bottomPos_y - 0.05f);
      EXPECT_LE(y, reel->topPos_y + 0.05f);
      const float r = y / reel->itemHeightDis;
      EXPECT_NEAR(r, std::round(r), 1e-3);
      rows.insert(std::lround(r));
    }
    EXPECT_EQ(rows.size(), 8u);
  }
}

TEST_F(ScrollMachineTest, DistanceCoversTheTurnsPlusTheWayToTheLine) {
  ScrollMachine* reel = MakeReel(8);
  reel->stopId = 0;  // at +109: straight down
  EXPECT_FLOAT_EQ(reel->TotalDistance(), 4 * 872 + 109);
  reel->stopId = 5;  // at −436: down to the bottom, round through the top
  EXPECT_FLOAT_EQ(reel->TotalDistance(), 4 * 872 + (654 - 436) + 2 * 109);
}

TEST_F(ScrollMachineTest, ItemsMoveDownAndReenterAtTheTop) {
  ScrollMachine* reel = MakeReel(8);
  reel->curve = [](float t) { return std::min(t, 1.0f); };
  reel->stopId = 0;
  reel->runDis = 200;
  for (auto* item : reel->machineItemList) item->startPos = item->Owner()->Transform().anchoredPosition;
  reel->PositionItems(1);
  EXPECT_FLOAT_EQ(Height(reel->machineItemList[0]), 109 - 200);
  // Item 7 stands at −654, the bottom: it wraps at once and comes back 200 below the top.
  EXPECT_FLOAT_EQ(Height(reel->machineItemList[7]), 218 - 200);
  // Item 6 at −545 has 109 to go before the bottom; the other 91 it travels from the top.
  EXPECT_FLOAT_EQ(Height(reel->machineItemList[6]), 218 - 91);
}

TEST_F(ScrollMachineTest, AStopIdWithNoItemIsLoggedAndTheReelStaysPut) {
  ScrollMachine* reel = MakeReel(8);
  for (int id : {8, -1, 100}) {
    LogCapture log;
    int finished = 0;
    reel->StartScroll(id, [&finished] { ++finished; });
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no item")) << id;
    EXPECT_EQ(finished, 1) << "the caller is told the reel has stopped";
    EXPECT_EQ(reel->GetAwardItem(), nullptr);
    EXPECT_FALSE(reel->IsScrolling());
    app.Step(0.5);
    for (int i = 0; i < 8; ++i)
      EXPECT_FLOAT_EQ(Height(reel->machineItemList[static_cast<size_t>(i)]), 109 - 109.0f * static_cast<float>(i));
  }
}
