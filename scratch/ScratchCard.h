// The scratchable surface of a scratch card: it keeps the mask (ScratchMask) of its cover,
// turns pointer strokes (mouse in slot 0, touch finger n in slot n + 1, up to ten slots, each
// scratching on its own) into brush stamps along the pointer's path, and shows the cover
// through the mask (ScratchCoverImage on the same object). While scratching it plays the SDK
// sound "guagua", started at most every 0.71 s and stopped when a finger lifts.
// Sits on the cover's object, which must take pointer events (a raycast-target image).
// Depends on ScratchMask, ScratchCoverImage, SDKAudioManager, the engine scene and pointer input.
#pragma once

#include "engine/core/Math.h"
#include "engine/input/PointerHandler.h"
#include "engine/scene/Component.h"
#include "scratch/ScratchMask.h"

#include <array>
#include <memory>
#include <utility>

namespace Mox::SDK {

class ScratchCard : public engine::Component, public engine::PointerHandler {
 public:
  enum class Quality { High = 1, Medium = 2, Low = 4 };
  enum class ScratchMode { Erase = 0 };
  static constexpr int TouchMaxCount = 10;
  static constexpr float kAudioRestartSeconds = 0.71f;

  // ---- authored -------------------------------------------------------------------------------
  Quality RenderTextureQuality = Quality::High;
  engine::Vec2 BrushScale{1, 1};

  // ---- operations -------------------------------------------------------------------------------
  ScratchMode Mode() const { return mode_; }
  void SetMode(ScratchMode mode) { mode_ = mode; }
  // True while any slot has a stroke in progress.
  bool IsScratching() const;
  // True once after a lift scratched the last stretch of its stroke: the stroke has ended,
  // but what it scratched is still to be measured.
  bool TakeLiftScratch() { return std::exchange(liftScratched_, false); }
  // Makes the mask for the cover's current size (called again after a size change).
  void Init();
  // Mask all scratched / all covered now; covered from the next frame.
  void FillInstantly();
  void ClearInstantly();
  void Clear() { isFirstFrame = true; }
  // A fresh mask, cleared next frame, scratching not allowed until StartScratch.
  void Reset();
  void StartScratch() { isStart = true; }

  // ---- state ------------------------------------------------------------------------------------
  bool isStart = true;
  bool isFirstFrame = true;
  bool isPlayAudio = false;
  float audioTime = 0;
  ScratchMask* Mask() const { return mask_.get(); }

  // ---- pointer input ------------------------------------------------------------------------------
  engine::PointerEvents HandledPointerEvents() const override {
    return engine::PointerEvents::Down | engine::PointerEvents::Up | engine::PointerEvents::AllDrag;
  }
  void OnPointerDown(const engine::PointerEventData& e) override;
  void OnPointerUp(const engine::PointerEventData& e) override;
  void OnBeginDrag(const engine::PointerEventData& e) override { Hold(e); }
  void OnDrag(const engine::PointerEventData& e) override { Hold(e); }
  void OnEndDrag(const engine::PointerEventData&) override {}

  void ReadProperties(engine::PropertyReader& props) override;

 protected:
  void Awake() override;
  void Update() override;
  void OnDisable() override;

 private:
  struct Finger {
    bool held = false;        // the pointer is down
    engine::Vec2 position;    // where it is (scene space)
    bool scratching = false;  // a stroke is in progress
    engine::Vec2 start, end;  // the current segment, in cover units
  };
  // The engine numbers the mouse 0 and touch finger n as n + 1: the slot is the pointer id.
  static int SlotOf(int pointerId) { return pointerId; }
  void Hold(const engine::PointerEventData& e);
  void EndStroke(int slot, bool lifted);
  void ScratchAt(int slot, engine::Vec2 scenePosition);
  engine::Vec2 ToCover(engine::Vec2 scenePosition) const;

  std::unique_ptr<ScratchMask> mask_;
  std::array<Finger, TouchMaxCount> fingers_{};
  ScratchMode mode_ = ScratchMode::Erase;
  int64_t lastFrameId_ = -1;
  bool liftScratched_ = false;
};

}  // namespace Mox::SDK
