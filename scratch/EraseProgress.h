// How much of a scratch card has been scratched: while the user scratches, once a frame, it
// reads the mask's scratched fraction (a running sum, no read-back of the mask), tells its
// progress listeners, and at the finish rate (70% by default) declares the card finished:
// progress listeners hear 1.0, completion listeners the fraction, and the whole cover goes at
// once. It reports the finish once per card until ResetProgress. Sits beside the ScratchCard
// it measures (the same object unless told otherwise). Depends on ScratchCard and the
// engine signal and scene.
#pragma once

#include "engine/core/Signal.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "scratch/ScratchCard.h"

namespace Mox::SDK {

class EraseProgress : public engine::Component {
 public:
  using ProgressHandler = engine::Signal<float>;

  float finishRate = 0.7f;
  ProgressHandler OnProgress;
  ProgressHandler OnCompleted;

  void Init();
  float GetProgress() const { return currentProgress_; }
  // One measurement (each frame while scratching).
  void UpdateProgress();
  // A fresh card: nothing measured yet, and its finish can be reported.
  void ResetProgress() {
    isCompleted_ = false;
    currentProgress_ = 0;
  }
  bool IsCompleted() const { return isCompleted_; }
  ScratchCard* Card() const { return card_.Get(); }
  void SetCard(ScratchCard* card);

  void ReadProperties(engine::PropertyReader& props) override;

 protected:
  void Awake() override;
  void LateUpdate() override;

 private:
  engine::Handle<ScratchCard> card_;
  ScratchCard::ScratchMode scratchMode_ = ScratchCard::ScratchMode::Erase;
  float currentProgress_ = 0;
  bool isCompleted_ = false;
};

}  // namespace Mox::SDK
