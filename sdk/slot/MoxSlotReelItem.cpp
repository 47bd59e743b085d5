// One picture of an SDK slot reel.
#include "sdk/slot/MoxSlotReelItem.h"

#include "engine/app/Application.h"
#include "engine/render/Renderer.h"
#include "engine/templates/ChildLookup.h"
#include "engine/tween/Tween.h"
#include "sdk/core/MoxSDKUtils.h"
#include "sdk/core/SDKStartup.h"
#include "sdk/infra/MoxUnitFormat.h"

#include <cmath>
#include <limits>

namespace Mox::SDK {

namespace {
// Native size only where a renderer knows sprite sizes (the headless run keeps the template's).
void NativeSize(engine::Image* image) {
  engine::Application* app = engine::Application::Current();
  if (image && app && app->FindService<engine::Renderer>() &&
      app->FindService<engine::Renderer>()->SpriteSize(image->sprite))
    image->SetNativeSize();
}

// A cash amount as the count of cents the label counts through (clamped to the int range).
int CountUnits(engine::Money amount) {
  // The clamp comes before the cast because a 64-bit count outside the int range would not survive
  // the narrowing. The largest amount the label can count to is therefore 2147483647 cents.
  const int64_t units = amount.units();
  if (units > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (units < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(units);
}
}  // namespace

void MoxSlotReelItem::Awake() {
  // Parts are kept as handles, so icon(), seven() and lblAmount() can give null, and each use
  // below tests for it.
  if (auto* i = engine::RequireComponent<engine::Image>(this, "Icon")) icon_ = i->GetHandleAs<engine::Image>();
  if (auto* s = engine::RequireComponent<engine::Armature>(this, "Seven")) seven_ = s->GetHandleAs<engine::Armature>();
  if (auto* l = engine::RequireComponent<engine::Label>(this, "LblAmount"))
    lblAmount_ = l->GetHandleAs<engine::Label>();
  // The label stays hidden until ShowReward or ScrollToReward turns it on.
  if (engine::Label* l = lblAmount()) l->Owner()->SetActive(false);
}

void MoxSlotReelItem::Start() {
  engine::Armature* s = seven();
  if (!s) return;
  engine::Handle<MoxSlotReelItem> self = GetHandleAs<MoxSlotReelItem>();
  // The listener holds a handle instead of `this`, so a completion that arrives after the picture
  // is gone does nothing. One listener serves every doubling: it runs whatever doubleCallback
  // holds at that moment, and a completion with none pending is ignored.
  animationDelegate_ = s->AddEventListener(engine::Armature::kComplete, [self](const std::string&, const auto&) {
    MoxSlotReelItem* item = self.Get();
    if (!item || !item->doubleCallback) return;
    // The callback is taken out and the member cleared before the call, so the callback may start
    // another PlayDouble without its new callback being wiped afterwards.
    auto callback = std::move(item->doubleCallback);
    item->doubleCallback = nullptr;
    callback();
  });
}

// The count-up is removed through SDKStartup and not through this component, so it has to be
// stopped here by hand.
void MoxSlotReelItem::OnDestroy() { StopCount(); }

// ---------------------------------------------------------------------------------------------
// Pictures
// ---------------------------------------------------------------------------------------------

void MoxSlotReelItem::Layout(const SlotStripEntry& entry, const std::string& sprite) {
  // Only the picture changes here; the amount label and `reward` keep their state until
  // RecoverState.
  data = entry;
  if (engine::Image* i = icon()) {
    i->Owner()->SetActive(true);
    i->SetSprite(sprite);
    NativeSize(i);
  }
  if (engine::Armature* s = seven()) s->Owner()->SetActive(false);
}

void MoxSlotReelItem::RecoverState() {
  // Stopping comes first, since a later step of the count would write `reward` and the label text
  // again. With `reward` back at zero, the next ScrollToReward counts up from nothing.
  StopCount();
  if (engine::Image* i = icon()) i->Owner()->SetActive(true);
  if (engine::Armature* s = seven()) s->Owner()->SetActive(false);
  if (engine::Label* l = lblAmount()) l->Owner()->SetActive(false);
  reward = engine::Money();
}

// ---------------------------------------------------------------------------------------------
// The seven
// ---------------------------------------------------------------------------------------------

void MoxSlotReelItem::PlayDouble(float delay, std::function<void()> callback) {
  // Stored before the routine starts: with a delay of 0 or less there is no wait before the
  // routine reaches doubleCallback.
  doubleCallback = std::move(callback);
  DelayPlay(delay);
}

void MoxSlotReelItem::DelayPlay(float delay) { StartRoutine(DelayPlayRoutine(delay)); }

engine::Routine MoxSlotReelItem::DelayPlayRoutine(float delay) {
  if (delay > 0) co_await engine::WaitSeconds(delay);
  if (engine::Image* i = icon()) i->Owner()->SetActive(false);
  engine::Armature* s = seven();
  if (!s) {
    // Without the animation the doubling still has to happen.
    if (auto callback = std::move(doubleCallback)) {
      // A moved-from std::function has an unspecified value, so it is emptied explicitly to keep
      // the callback from running twice.
      doubleCallback = nullptr;
      callback();
    }
    co_return;
  }
  s->Owner()->SetActive(true);
  // Nothing is awaited here; the end of "change" reaches the listener added in Start, which runs
  // doubleCallback.
  s->Play("change", 1);
}

// ---------------------------------------------------------------------------------------------
// Pulses
// ---------------------------------------------------------------------------------------------

void MoxSlotReelItem::PlayScale(std::function<void()> callback) {
  engine::SceneObject* go = Owner();
  // Two sequences run side by side with the same timing, 0.35 + 0.5 + 0.1 = 0.95 s. Only this one
  // carries the callback, so it runs once; a change to one sequence's times needs the same change
  // in the other.
  engine::Sequence::Create()
      .Append(engine::Tween::Scale(go, engine::Vec2{1.35f, 1.35f}, 0.35f))
      .AppendInterval(0.5f)
      .Append(engine::Tween::Scale(go, engine::Vec2{1, 1}, 0.1f))
      .AppendCallback(std::move(callback))
      .SetLink(go);
  // The move returns to y = 0, the reel's centre line, so this pulse suits the picture that has
  // come to rest there.
  engine::Sequence::Create()
      .Append(engine::Tween::MoveY(go, 100, 0.35f))
      .AppendInterval(0.5f)
      .Append(engine::Tween::MoveY(go, 0, 0.1f))
      .SetLink(go);
}

void MoxSlotReelItem::PlayScale(std::function<void()> callback, engine::Vec3) {
  engine::SceneObject* go = Owner();
  // Scale only, with no move, so a picture at any height keeps its place; 0.2 + 0.1 + 0.2 = 0.5 s
  // in all.
  engine::Sequence::Create()
      .Append(engine::Tween::Scale(go, engine::Vec2{1.35f, 1.35f}, 0.2f))
      .AppendInterval(0.1f)
      .Append(engine::Tween::Scale(go, engine::Vec2{1, 1}, 0.2f))
      .AppendCallback(std::move(callback))
      .SetLink(go);
}

// ---------------------------------------------------------------------------------------------
// Amounts
// ---------------------------------------------------------------------------------------------

std::string MoxSlotReelItem::AmountText(MoxRewardType type, engine::Money amount) {
  // Coins lose any fraction before formatting. A type other than cash or coin gives an empty text.
  if (type == MoxRewardType::Cash) return MoxUnitFormat::ToCash(amount, true);
  if (type == MoxRewardType::Coin) return MoxUnitFormat::ToCoin(static_cast<double>(amount.WholeTruncated()), "+");
  return {};
}

void MoxSlotReelItem::ShowReward(MoxRewardType type, engine::Money amount) {
  // Sets the text only. ScrollToReward starts from `reward`, which this leaves alone.
  engine::Label* l = lblAmount();
  if (!l) return;
  l->Owner()->SetActive(true);
  l->SetText(AmountText(type, amount));
}

void MoxSlotReelItem::StopCount() {
  // The id is cleared even when SDKStartup is already gone, so a second call returns at once.
  if (!counting_) return;
  if (SDKStartup* root = SDKStartup::instance()) root->RemoveRoutine(counting_);
  counting_ = {};
}

void MoxSlotReelItem::ScrollToReward(MoxRewardType type, engine::Money amount) {
  // Two counts must not write the same label. Each step stores its value in `reward`, so a new
  // count goes on from where the old one stopped: halted at 200 on the way to 500, a call for 1000
  // runs from 200 to 1000.
  StopCount();
  engine::Label* l = lblAmount();
  if (!l) return;
  l->Owner()->SetActive(true);
  engine::Handle<MoxSlotReelItem> self = GetHandleAs<MoxSlotReelItem>();
  if (type == MoxRewardType::Cash) {
    // Cash counts in whole cents, so every step is an exact amount: 0.50 to 1.25 runs from 50 to
    // 125.
    const int from = CountUnits(reward), to = CountUnits(amount);
    counting_ = MoxSDKUtils::IncreaseAnim(
        from, to,
        [self](int step) {
          // The count can outlast the picture, hence the handle and this test.
          MoxSlotReelItem* item = self.Get();
          if (!item) return;
          item->reward = engine::Money::Units(step);
          if (engine::Label* label = item->lblAmount()) label->SetText(AmountText(MoxRewardType::Cash, item->reward));
        },
        0.5f);
  } else if (type == MoxRewardType::Coin) {
    counting_ = MoxSDKUtils::IncreaseAnim(
        static_cast<float>(reward.WholeTruncated()), static_cast<float>(amount.WholeTruncated()),
        [self](float step) {
          MoxSlotReelItem* item = self.Get();
          if (!item) return;
          // The step is a float; the cast drops its fraction so the label shows whole coins, 7.9
          // as 7.
          item->reward = engine::Money::Whole(static_cast<int64_t>(step));
          if (engine::Label* label = item->lblAmount()) label->SetText(AmountText(MoxRewardType::Coin, item->reward));
        },
        0.5f);
  }
}

}  // namespace Mox::SDK
