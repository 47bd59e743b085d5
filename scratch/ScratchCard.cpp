// Pointer strokes into brush stamps, the scratch sound, and the mask's life cycle.
#include "scratch/ScratchCard.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/PropertyReader.h"
#include "engine/time/Time.h"
#include "scratch/ScratchCoverImage.h"
#include "sdk/infra/SDKAudioManager.h"

namespace Mox::SDK {

namespace {
// Starting and stopping the sound both go by this name, so ScratchAt and EndStroke have to share
// it.
constexpr const char* kScratchSound = "guagua";
}  // namespace

void ScratchCard::ReadProperties(engine::PropertyReader& props) {
  // Read as a plain int first, so that a value outside 1, 2 and 4 is reported and the current
  // quality stays.
  int quality = static_cast<int>(RenderTextureQuality);
  if (props.Read("RenderTextureQuality", quality)) {
    if (quality == 1 || quality == 2 || quality == 4)
      RenderTextureQuality = static_cast<Quality>(quality);
    else
      props.Error("RenderTextureQuality must be 1, 2 or 4");
  }
  props.Read("BrushScale", BrushScale);
}

void ScratchCard::Awake() { Init(); }

// With an empty rectangle this returns early and leaves mask_ as it was, null on a first call;
// that is why the other methods test mask_ before they draw.
void ScratchCard::Init() {
  const engine::Rect rect = Owner()->LocalRect();
  if (rect.width <= 0 || rect.height <= 0) {
    engine::Log::Error("Can't find Renderer or RectTransform Component!");
    return;
  }
  mask_ = std::make_unique<ScratchMask>(engine::Vec2{rect.width, rect.height}, static_cast<int>(RenderTextureQuality),
                                        BrushScale);
  // Assigning mask_ destroyed the former mask, so the cover is given the new texture at once.
  if (auto* cover = GetComponent<ScratchCoverImage>()) cover->SetMask(mask_->Texture());
  isFirstFrame = true;
}

void ScratchCard::Reset() {
  Init();
  // Forgetting the fingers keeps a pointer that is still down from drawing a line across the new
  // cover.
  for (Finger& f : fingers_) f = Finger{};
  liftScratched_ = false;
  isStart = false;
}

void ScratchCard::FillInstantly() {
  if (mask_) mask_->Fill();
}

void ScratchCard::ClearInstantly() {
  if (mask_) mask_->Clear();
}

bool ScratchCard::IsScratching() const {
  for (const Finger& f : fingers_)
    if (f.scratching) return true;
  return false;
}

// ---------------------------------------------------------------------------------------------
// Input
// ---------------------------------------------------------------------------------------------

void ScratchCard::OnPointerDown(const engine::PointerEventData& e) {
  const int slot = SlotOf(e.pointerId);
  // The slot indexes fingers_ directly, so pointer ids outside 0 to 9 are dropped here.
  if (slot < 0 || slot >= TouchMaxCount || !isStart) return;
  // Drops an unfinished stroke in this slot without stopping the sound; the new contact then
  // begins with a stamp, not with a line from the old end.
  EndStroke(slot, false);
  Hold(e);
}

void ScratchCard::Hold(const engine::PointerEventData& e) {
  const int slot = SlotOf(e.pointerId);
  if (slot < 0 || slot >= TouchMaxCount || !isStart) return;
  // Just records the pointer. Update turns the latest position into a segment once per frame,
  // however many drag events came in between.
  fingers_[static_cast<size_t>(slot)].held = true;
  fingers_[static_cast<size_t>(slot)].position = e.position;
}

void ScratchCard::OnPointerUp(const engine::PointerEventData& e) {
  const int slot = SlotOf(e.pointerId);
  // Unlike a press, a lift is handled even while isStart is false, so a finger raised during a
  // card change is still released.
  if (slot < 0 || slot >= TouchMaxCount) return;
  Finger& f = fingers_[static_cast<size_t>(slot)];
  // The lift's own position closes the stroke, so its last stretch is scratched too; a tap
  // (down and up before any frame) leaves its single stamp.
  if (f.held && isStart && mask_) {
    // Has to be read before ScratchAt, which sets the scratching flag.
    const bool began = !f.scratching;
    ScratchAt(slot, e.position);
    const engine::Vec2 d = f.end - f.start;
    if (began) {
      mask_->Stamp(f.end);
    } else if (d.x * d.x + d.y * d.y >= 1e-10f) {
      mask_->Line(f.start, f.end);
      mask_->Stamp(f.end);
    }
    // EndStroke below makes IsScratching false for this slot, so this flag is what still tells of
    // the last stretch.
    liftScratched_ = true;
  }
  f.held = false;
  EndStroke(slot, true);
}

void ScratchCard::OnDisable() {
  for (int slot = 0; slot < TouchMaxCount; ++slot) {
    fingers_[static_cast<size_t>(slot)].held = false;
    // Passing the slot's scratching state as the lift means that idle slots leave the sound alone.
    EndStroke(slot, fingers_[static_cast<size_t>(slot)].scratching);
  }
}

void ScratchCard::EndStroke(int slot, bool lifted) {
  fingers_[static_cast<size_t>(slot)].scratching = false;
  // The sound and its timer are shared by all slots. If another finger is still scratching, its
  // next ScratchAt starts the sound again.
  if (!lifted) return;
  if (SDKAudioManager* audio = SDKAudioManager::Instance()) audio->SoundStop(kScratchSound);
  isPlayAudio = false;
  audioTime = 0;
}

engine::Vec2 ScratchCard::ToCover(engine::Vec2 scenePosition) const {
  const engine::Vec2 local = Owner()->WorldMatrix().Inverse().Apply(scenePosition);
  const engine::Rect rect = Owner()->LocalRect();
  // Moves the origin to the rectangle's corner: with rect.x -100, a local x of -40 becomes 60.
  return {local.x - rect.x, local.y - rect.y};
}

void ScratchCard::ScratchAt(int slot, engine::Vec2 scenePosition) {
  if (!isPlayAudio) {
    if (SDKAudioManager* audio = SDKAudioManager::Instance()) audio->SoundPlay(kScratchSound, 1);
    isPlayAudio = true;
  }
  Finger& f = fingers_[static_cast<size_t>(slot)];
  const engine::Vec2 p = ToCover(scenePosition);
  if (!f.scratching) {
    // The first contact is a single stamp.
    f.start = f.end = p;
    f.scratching = true;
    return;
  }
  // Each segment starts where the last one ended, so the path has no gaps: positions 10, 25 and 40
  // give a stamp at 10, then 10 to 25, then 25 to 40.
  f.start = f.end;
  f.end = p;
}

// ---------------------------------------------------------------------------------------------
// Each frame
// ---------------------------------------------------------------------------------------------

void ScratchCard::Update() {
  const int64_t frame = engine::Time::frameCount();
  // A second run in the same frame would shrink the new segments to zero length and add the frame
  // time to the sound timer twice.
  if (frame == lastFrameId_) return;
  lastFrameId_ = frame;
  if (!mask_) return;
  if (isStart) {
    for (int slot = 0; slot < TouchMaxCount; ++slot)
      if (fingers_[static_cast<size_t>(slot)].held) ScratchAt(slot, fingers_[static_cast<size_t>(slot)].position);
    if (isPlayAudio) {
      audioTime += static_cast<float>(engine::Time::deltaTime());
      if (audioTime >= kAudioRestartSeconds) {
        audioTime = 0;
        // Lets the next ScratchAt start the sound again; the timer by itself plays nothing.
        isPlayAudio = false;
      }
    }
  }
  if (isFirstFrame) {
    // Clearing comes before the strokes below are drawn, so scratches made in this same frame stay
    // on the fresh cover.
    mask_->Clear();
    isFirstFrame = false;
  }
  for (Finger& f : fingers_) {
    if (!f.scratching) continue;
    const engine::Vec2 d = f.end - f.start;
    if (d.x * d.x + d.y * d.y < 1e-10f)
      mask_->Stamp(f.end);
    else
      mask_->Line(f.start, f.end);
  }
}

}  // namespace Mox::SDK
