// One reel of the SDK slot machine: layout, the scroll and the stopped picture.
#include "sdk/slot/MoxSlotReel.h"

#include "engine/core/Log.h"
#include "engine/templates/PropertyReader.h"
#include "engine/templates/Templates.h"
#include "engine/time/Time.h"
#include "engine/tween/Easing.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"

#include <fmt/format.h>

#include <cmath>

namespace Mox::SDK {

// Turns a list of sprite names into a looping column of pictures and moves it by recomputing each
// position from where it started. The caller fills randomSprites and entries before Layout, which
// sets the measures the later steps read. StartScroll then fixes the distance and start positions
// from where the pictures stand now, and a routine feeds elapsed time to SetPosition until the
// callback runs. stopId stays set afterwards and selects the picture for GetAwardItem and
// OnlyShowResult.
void MoxSlotReel::ReadProperties(engine::PropertyReader& props) {
  props.Read("matchineItem", matchineItem);
  props.Read("itemSize", itemSize);
  props.Read("interval", interval);
  props.Read("turns", turns);
  props.Read("scrollTime", scrollTime);
  std::string ease;
  if (props.Read("curve", ease) && !engine::EaseFromName(ease, curve)) props.Error("property 'curve' names no ease");
  // GetTotalDis runs turns - 1 whole strips, so less than 1 would make that part negative;
  // scrollTime is the divisor in Scroll.
  if (turns < 1) props.Error("property 'turns' must be at least 1");
  if (scrollTime <= 0) props.Error("property 'scrollTime' must be positive");
}

// ---------------------------------------------------------------------------------------------
// Strip
// ---------------------------------------------------------------------------------------------

void MoxSlotReel::Layout(int index) {
  if (!machineItemList.empty()) {
    engine::Log::Warningf("MoxSlotReel: '{}' is laid out already", Owner()->Path());
    return;
  }
  curIndex = index;
  // With the defaults one step is 94 + 15 = 109. For ten sprites the last picture sits at -872 and
  // topPos_y is 218, exactly one frameDis (1090) higher, so both heights are the same point of the
  // loop.
  itemHeightDis = itemSize.y + static_cast<float>(interval);
  topPos_y = 2 * itemHeightDis;
  itemCount = static_cast<int>(randomSprites.size());
  bottomPos_y = -(itemHeightDis * static_cast<float>(itemCount - 2));
  frameDis = itemHeightDis * static_cast<float>(itemCount);
  AddMachineItem();
}

void MoxSlotReel::AddMachineItem() {
  for (int i = 0; i < itemCount; ++i) {
    engine::SceneObject* go = engine::Templates::Instantiate(matchineItem, Owner());
    MoxSlotReelItem* item = go ? go->GetComponent<MoxSlotReelItem>() : nullptr;
    // Building stops at the first failure and keeps the pictures made so far, which is why ItemAt
    // checks the list's size and not itemCount.
    if (!item) {
      engine::Log::Errorf("MoxSlotReel: the picture template '{}' gives no MoxSlotReelItem", matchineItem);
      if (go) go->Destroy();
      return;
    }
    go->SetName(fmt::format("scrollItem_{}", i));
    engine::RectTransform& t = go->Transform();
    t.scale = {1, 1};
    // Picture 0 starts one step above the centre line, picture 1 on it and the others below.
    t.anchoredPosition = {0, itemHeightDis - itemHeightDis * static_cast<float>(i)};
    machineItemList.push_back(item->GetHandleAs<MoxSlotReelItem>());
    const SlotStripEntry entry =
        i < static_cast<int>(entries.size()) ? entries[static_cast<size_t>(i)] : SlotStripEntry{};
    item->Layout(entry, randomSprites[static_cast<size_t>(i)]);
  }
}

MoxSlotReelItem* MoxSlotReel::ItemAt(int i) const {
  if (i < 0 || i >= static_cast<int>(machineItemList.size())) return nullptr;
  return machineItemList[static_cast<size_t>(i)].Get();
}

// ---------------------------------------------------------------------------------------------
// Scrolling
// ---------------------------------------------------------------------------------------------

void MoxSlotReel::StartScroll(int id, std::function<void()> action) {
  // A restart replaces the earlier callback without calling it. The distance and the start
  // positions are both taken before the new scroll moves anything.
  if (scrolling_) StopRoutine(scrollRoutine_);
  stopId = id;
  finishCallback = std::move(action);
  runDis = GetTotalDis();
  SetItemStartPos();
  curTime = 0;
  scrolling_ = true;
  scrollRoutine_ = StartRoutine(Scroll());
}

float MoxSlotReel::GetTotalDis() const {
  MoxSlotReelItem* item = ItemAt(stopId);
  const float y = item ? item->Owner()->Transform().anchoredPosition.y : 0;
  const float base = frameDis * static_cast<float>(turns - 1);
  // At or above the line a picture only has to drop by y; below it, it must pass the bottom and
  // come round. With ten sprites, 5 turns and y = -218: 218 + 4360 + 654 = 5232.
  if (y >= 0) return base + y;
  return 2 * itemHeightDis + base + std::fabs(y - bottomPos_y);
}

void MoxSlotReel::SetItemStartPos() {
  for (const auto& h : machineItemList)
    if (MoxSlotReelItem* item = h.Get()) item->startPos = item->Owner()->Transform().anchoredPosition;
}

void MoxSlotReel::SetPosition(float t) {
  const float a = engine::EvaluateEase(curve, t) * runDis;
  for (const auto& h : machineItemList) {
    MoxSlotReelItem* item = h.Get();
    if (!item) continue;
    const float s = item->startPos.y;
    const float b = std::fabs(s - bottomPos_y);
    float y = s - a;
    // Once the travel exceeds the way to the bottom, the rest is counted down from the top. For
    // the picture at -218, a = 5232 and b = 654 leave 4578, which is 218 past four strips, so y =
    // 218 - 218 = 0.
    if (a >= b && frameDis > 0) y = topPos_y - std::fmod(a - b, frameDis);
    engine::RectTransform& tr = item->Owner()->Transform();
    tr.anchoredPosition = {tr.anchoredPosition.x, y};
  }
}

engine::Routine MoxSlotReel::Scroll() {
  co_await engine::EndOfFrame();
  while (true) {
    co_await engine::EndOfFrame();
    // The time is tested before this frame's delta is added, so the finish comes one frame after
    // the last move.
    if (curTime / scrollTime <= 1) {
      curTime += static_cast<float>(engine::Time::deltaTime());
      SetPosition(curTime / scrollTime);
      continue;
    }
    scrolling_ = false;
    // The state is cleared and the callback taken out first, so that the callback can start
    // another scroll without its new callback being wiped.
    if (auto done = std::move(finishCallback)) {
      finishCallback = nullptr;
      done();
    }
    co_return;
  }
}

// ---------------------------------------------------------------------------------------------
// The stopped picture
// ---------------------------------------------------------------------------------------------

MoxSlotReelItem* MoxSlotReel::GetAwardItem() const { return ItemAt(stopId); }

void MoxSlotReel::Recover() {
  for (const auto& h : machineItemList)
    if (MoxSlotReelItem* item = h.Get()) item->RecoverState();
}

void MoxSlotReel::EnableMask(bool on) {
  if (auto* image = GetComponent<engine::Image>()) image->SetEnabled(on);
  if (auto* mask = GetComponent<engine::Mask>()) mask->SetEnabled(on);
  if (auto* rect = GetComponent<engine::RectMask>()) rect->SetEnabled(on);
}

// With the mask off, a picture that grows or rises beyond the window is not clipped. A stopId
// outside the strip hides all pictures; ReplyShow undoes both steps.
void MoxSlotReel::OnlyShowResult() {
  EnableMask(false);
  for (int i = 0; i < static_cast<int>(machineItemList.size()); ++i)
    if (MoxSlotReelItem* item = ItemAt(i)) item->Owner()->SetActive(i == stopId);
}

void MoxSlotReel::ReplyShow() {
  EnableMask(true);
  for (const auto& h : machineItemList)
    if (MoxSlotReelItem* item = h.Get()) item->Owner()->SetActive(true);
}

}  // namespace Mox::SDK
