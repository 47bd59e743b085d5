// One reel of the SDK slot machine: a vertical strip of pictures (MoxSlotReelItem) that
// scrolls downward, wrapping round, for `scrollTime` seconds along `curve`, and comes to rest
// with the picture at `stopId` on the centre line (y = 0). The strip is built once by Layout
// from `randomSprites`; a spin only moves the pictures. The reel's own image and mask clip the
// strip to its window. Template properties: "matchineItem" (picture template), "itemSize",
// "interval", "turns", "scrollTime", "curve" (an ease name). Depends on engine templates,
// UI (image, mask), routines and easing, MoxSlotReelItem.
#pragma once

#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/tween/Ease.h"
#include "sdk/slot/MoxSlotReelItem.h"

#include <functional>
#include <string>
#include <vector>

namespace Mox::SDK {

class MoxSlotReel : public engine::Component {
 public:
  // ---- strip --------------------------------------------------------------------------------
  // Computes the strip's measures and builds its pictures (once; later calls only log).
  void Layout(int index);
  void AddMachineItem();
  // The strip entry each picture stands for, in strip order (kept on the picture).
  std::vector<SlotStripEntry> entries;

  // ---- scrolling ----------------------------------------------------------------------------
  // Scrolls until the picture at `id` rests on the centre line, then calls `action`.
  void StartScroll(int id, std::function<void()> action);
  // The distance that brings the picture at stopId to the centre after turns - 1 strips.
  float GetTotalDis() const;
  // Every picture's position at fraction t of the scroll.
  void SetPosition(float t);
  void SetItemStartPos();
  bool IsScrolling() const { return scrolling_; }

  // ---- the stopped picture -----------------------------------------------------------------
  // The picture at stopId, or none when stopId is outside the strip.
  MoxSlotReelItem* GetAwardItem() const;
  void Recover();
  void EnableMask(bool on);
  void OnlyShowResult();
  void ReplyShow();

  void ReadProperties(engine::PropertyReader& props) override;

  // ---- settings and state (names as the machine's authors know them) -----------------------
  std::string matchineItem = "MoxSDK/Views/SlotReelItem";
  std::vector<std::string> randomSprites;
  engine::Vec2 itemSize{117, 94};
  int interval = 15;
  int curIndex = 0;
  float itemHeightDis = 0;
  float topPos_y = 0;
  float bottomPos_y = 0;
  float frameDis = 0;
  int itemCount = 0;
  std::vector<engine::Handle<MoxSlotReelItem>> machineItemList;
  std::function<void()> finishCallback;
  float runDis = 0;
  int stopId = 0;
  engine::Ease curve = engine::Ease::InOutQuad;
  int turns = 5;
  float scrollTime = 4;
  float curTime = 0;

 private:
  engine::Routine Scroll();
  MoxSlotReelItem* ItemAt(int i) const;
  bool scrolling_ = false;
  engine::RoutineId scrollRoutine_{};
};

}  // namespace Mox::SDK
