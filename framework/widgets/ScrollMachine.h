// ScrollMachine: one reel of a slot-like machine. Layout builds a column of items (one per
// sprite, a row pitch of item height + interval apart, item 0 one pitch above the window line
// 0); StartScroll moves the column down through `turns` cycles along `curve` for `scrollTime`
// seconds so that the chosen item stops exactly on the window line, items leaving at the
// bottom re-entering at the top. A stop id with no item is logged and the reel stays put,
// finishing at once so the caller's sequence goes on. Template type name "ScrollMachine";
// properties "matchineItem" (template), "randomSprites", "itemSize", "interval", "turns",
// "scrollTime", "curve" (an ease name). Depends on MachineItem and the engine's templates,
// easing and routines.
#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/templates/Templates.h"
#include "framework/widgets/MachineItem.h"

#include <functional>
#include <string>
#include <vector>

namespace Mox {

class ScrollMachine : public engine::Component {
 public:
  // ---- settings -----------------------------------------------------------------------------
  engine::ObjectTemplate matchineItem;    // one item: a MachineItem and an image
  std::vector<std::string> randomSprites;  // one item per sprite, in this order
  engine::Vec2 itemSize{117, 94};
  int interval = 15;
  int turns = 5;
  float scrollTime = 4;
  std::function<float(float)> curve;  // time 0..1 → fraction 0..1 (none: an ease-out)

  // ---- layout (set by Layout) ---------------------------------------------------------------
  float itemHeightDis = 0;  // row pitch
  float topPos_y = 0;       // where an item re-enters
  float bottomPos_y = 0;    // where an item leaves
  float frameDis = 0;       // one full cycle of the column
  int itemCount = 0;
  std::vector<MachineItem*> machineItemList;

  // ---- scroll state -------------------------------------------------------------------------
  float curTime = 0;
  int stopId = 0;
  float runDis = 0;
  int curIndex = 0;
  std::function<void()> finishCallback;

  // ---- operations ---------------------------------------------------------------------------
  // Builds the column (replacing an earlier one).
  void Layout(int index);
  // Scrolls and stops item `id` on the window line, then calls `action`.
  void StartScroll(int id, std::function<void()> action);
  // The item at stopId, or none.
  MachineItem* GetAwardItem() const;
  bool IsScrolling() const { return scrolling_; }
  // Places the items for scroll progress t (0..1 and a little past).
  void PositionItems(float t);
  // The distance of a scroll that stops the award item on the window line.
  float TotalDistance() const;

  void ReadProperties(engine::PropertyReader& props) override;

 private:
  engine::Routine Scroll();

  bool scrolling_ = false;
  engine::RoutineId routine_{};
};

}  // namespace Mox
