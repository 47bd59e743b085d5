// The scratched fraction and the finish of a card.
#include "scratch/EraseProgress.h"

#include "engine/templates/PropertyReader.h"

namespace Mox::SDK {

void EraseProgress::ReadProperties(engine::PropertyReader& props) { props.Read("finishRate", finishRate); }

void EraseProgress::Awake() { Init(); }

void EraseProgress::Init() {
  if (!card_)
    if (auto* card = GetComponent<ScratchCard>()) SetCard(card);
}

void EraseProgress::SetCard(ScratchCard* card) {
  card_ = card ? card->GetHandleAs<ScratchCard>() : engine::Handle<ScratchCard>{};
}

// Stamps of the frame are drawn in the updates; the measurement follows them.
void EraseProgress::LateUpdate() { UpdateProgress(); }

void EraseProgress::UpdateProgress() {
  ScratchCard* card = card_.Get();
  if (!card || !card->Mask()) return;
  if (card->Mode() != scratchMode_) {
    scratchMode_ = card->Mode();
    isCompleted_ = false;
  }
  // A lift's last stretch counts like any other: a stroke that ends past the finish rate
  // finishes the card at once, not at the next touch.
  const bool lifted = card->TakeLiftScratch();
  if ((!card->IsScratching() && !lifted) || isCompleted_) return;
  const float progress = card->Mask()->Fraction();
  currentProgress_ = progress;
  if (progress >= finishRate) {
    isCompleted_ = true;
    card->FillInstantly();
    OnProgress.Invoke(1.0f);
    OnCompleted.Invoke(progress);
    return;
  }
  OnProgress.Invoke(progress);
  if (progress == 1.0f) {
    isCompleted_ = true;
    OnCompleted.Invoke(progress);
  }
}

}  // namespace Mox::SDK
