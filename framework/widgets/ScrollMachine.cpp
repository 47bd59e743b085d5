// ScrollMachine: column layout, scroll distance and wrapped positioning of one reel.
#include "framework/widgets/ScrollMachine.h"

#include "engine/core/Log.h"
#include "engine/templates/PropertyReader.h"
#include "engine/time/Time.h"
#include "engine/tween/Easing.h"

#include <cmath>

namespace Mox {

// Moves a column of icons down past a window line at y = 0 and wraps them round so that a chosen
// one ends there. Layout must come first, as it sets the pitch, limits and item list that the rest
// reads. StartScroll stores the stop id, works out the distance, saves each start position and
// runs Scroll, which passes its progress to PositionItems every frame. A later scroll starts from
// where the items stand.
void ScrollMachine::ReadProperties(engine::PropertyReader& props) {
  if (props.Has("matchineItem")) engine::Templates::ReadTemplate(props, "matchineItem", matchineItem);
  props.Read("randomSprites", randomSprites);
  props.Read("itemSize", itemSize);
  props.Read("interval", interval);
  props.Read("turns", turns);
  props.Read("scrollTime", scrollTime);
  std::string ease;
  if (props.Read("curve", ease)) {
    engine::Ease e{};
    if (engine::EaseFromName(ease, e))
      curve = [e](float t) { return engine::EvaluateEase(e, t); };
    else
      props.Error("unknown ease '" + ease + "' for curve");
  }
}

void ScrollMachine::Layout(int index) {
  curIndex = index;
  itemCount = static_cast<int>(randomSprites.size());
  itemHeightDis = itemSize.y + static_cast<float>(interval);
  topPos_y = 2 * itemHeightDis;
  // topPos_y minus bottomPos_y must equal frameDis, or wrapped items would lose their spacing.
  // With a pitch of 109 and 8 items: top 218, bottom -654, cycle 872.
  bottomPos_y = -itemHeightDis * static_cast<float>(itemCount - 2);
  frameDis = itemHeightDis * static_cast<float>(itemCount);

  for (MachineItem* old : machineItemList)
    if (old && old->Owner()) engine::SceneObject::Destroy(old->Owner());
  machineItemList.clear();
  if (matchineItem.Empty()) {
    engine::Log::Error("ScrollMachine: no item template to lay out");
    return;
  }
  for (int i = 0; i < itemCount; ++i) {
    engine::SceneObject* item = engine::Templates::Instantiate(matchineItem, Owner());
    if (!item) return;  // the template's error is logged
    item->SetName("scrollItem_" + std::to_string(i));
    auto& tr = item->Transform();
    tr.scale = {1, 1};
    tr.anchoredPosition = {0, itemHeightDis - itemHeightDis * static_cast<float>(i)};
    auto* machine = item->GetComponent<MachineItem>();
    if (!machine) machine = item->AddComponent<MachineItem>();
    machineItemList.push_back(machine);
    // The attached data starts out empty, so callers fill it in after Layout.
    machine->Layout({}, randomSprites[static_cast<size_t>(i)]);
  }
}

MachineItem* ScrollMachine::GetAwardItem() const {
  if (stopId < 0 || stopId >= static_cast<int>(machineItemList.size())) return nullptr;
  return machineItemList[static_cast<size_t>(stopId)];
}

float ScrollMachine::TotalDistance() const {
  const MachineItem* award = GetAwardItem();
  if (!award) return 0;
  const float y = award->Owner()->Transform().anchoredPosition.y;
  const float full = static_cast<float>(turns - 1) * frameDis;
  if (y >= 0) return full + y;
  // An item below the line must leave at the bottom and come down again from the top. In the
  // 8-item column, item 2 at -109 needs 545 + 218 = 763 beyond the full cycles.
  return full + std::abs(y - bottomPos_y) + 2 * itemHeightDis;
}

void ScrollMachine::StartScroll(int id, std::function<void()> action) {
  stopId = id;
  finishCallback = std::move(action);
  if (!GetAwardItem()) {
    engine::Log::Errorf("ScrollMachine: no item {} on a reel of {} items; the reel stays where it is", id,
                        machineItemList.size());
    if (routine_) StopRoutine(routine_);
    scrolling_ = false;
    // Moved to a local first, so the callback may start another scroll and set its own
    // finishCallback.
    auto done = std::move(finishCallback);
    finishCallback = nullptr;
    if (done) done();
    return;
  }
  runDis = TotalDistance();
  for (MachineItem* item : machineItemList) item->startPos = item->Owner()->Transform().anchoredPosition;
  curTime = 0;
  if (routine_) StopRoutine(routine_);
  scrolling_ = true;
  routine_ = StartRoutine(Scroll());
}

void ScrollMachine::PositionItems(float t) {
  const float fraction = curve ? curve(t) : engine::EvaluateEase(engine::Ease::OutQuad, t);
  const float d = fraction * runDis;
  for (MachineItem* item : machineItemList) {
    const float s = item->startPos.y;
    // Distance left before this item reaches the bottom. Positions come from startPos and the
    // total distance, not from the last frame, so rounding does not build up.
    const float b = std::abs(s - bottomPos_y);
    float y = 0;
    if (d < b)
      y = s - d;
    else
      y = topPos_y - (frameDis > 0 ? std::fmod(d - b, frameDis) : 0);
    item->Owner()->Transform().anchoredPosition = {item->startPos.x, y};
  }
}

engine::Routine ScrollMachine::Scroll() {
  co_await engine::EndOfFrame();
  while (true) {
    // The last step can pass 1, for example 4.006 / 4, so a custom curve has to return 1 there for
    // an exact stop.
    if (scrollTime > 0 && curTime / scrollTime <= 1) {
      curTime += static_cast<float>(engine::Time::deltaTime());
      PositionItems(curTime / scrollTime);
    } else {
      if (scrollTime <= 0) PositionItems(1);
      scrolling_ = false;
      // Cleared before the callback, because a StartScroll made inside it would otherwise stop
      // this routine, and clearing later would wipe the new id.
      routine_ = {};
      auto done = finishCallback;
      if (done) done();
      co_return;
    }
    co_await engine::EndOfFrame();
  }
}

}  // namespace Mox
