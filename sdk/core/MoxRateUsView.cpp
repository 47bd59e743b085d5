// The rate-us dialog: stars, confirm and close.
#include "sdk/core/MoxRateUsView.h"

#include "engine/anim/Armature.h"
#include "engine/core/Log.h"
#include "engine/templates/ChildLookup.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "sdk/core/MoxRateUsModel.h"

#include <fmt/format.h>

namespace Mox::SDK {

namespace {

// Binds a plain or held-shrinking button at `path` (both are engine buttons).
template <class F>
void Bind(engine::Component* view, const std::string& path, F&& onClick) {
  // If no button is found at the path, nothing is bound and the rest of the dialog still works.
  if (auto* b = engine::RequireComponent<engine::Button>(view, path))
    view->Listen(b->onClick, std::forward<F>(onClick));
}

}  // namespace

// The object's address makes the id unique among live views, so killing by id stops only this
// view's delayed calls.
std::string MoxRateUsView::TimerId() const { return fmt::format("MoxRateUsView.{}", static_cast<const void*>(this)); }

void MoxRateUsView::Awake() {
  // The callbacks hold a handle instead of `this`, so a click arriving after the view is gone does
  // nothing.
  engine::Handle<MoxRateUsView> self = GetHandleAs<MoxRateUsView>();
  for (int i = 0; i < kStarCount; ++i) {
    const std::string star = fmt::format("Panel/Stars/Star{}", i);
    Bind(this, star, [self, i] {
      if (MoxRateUsView* v = self.Get()) v->SelectStar(i);
    });
    engine::Armature* a = engine::RequireComponent<engine::Armature>(this, star + "/Lit");
    // An empty handle is stored for a missing armature, so that armatures[i] always belongs to
    // star i.
    armatures.push_back(a ? a->GetHandleAs<engine::Armature>() : engine::Handle<engine::Armature>{});
    engine::Connection id;
    if (a) {
      engine::Handle<engine::Armature> h = a->GetHandleAs<engine::Armature>();
      id = a->AddEventListener(engine::Armature::kComplete,
                               [h](const std::string&, const engine::Armature::EventData& e) {
                                 // Only the end of kAppear leads on to kStand; completions of
                                 // other animations are ignored.
                                 if (e.animationName != kAppear) return;
                                 if (engine::Armature* lit = h.Get()) lit->Play(kStand, -1);
                               });
      a->Owner()->SetActive(false);
    }
    // Added even when empty, to keep the same indexing as armatures.
    cardAnimationDelegate.push_back(std::move(id));
  }
  Bind(this, "Panel/BtnConfirm", [self] {
    if (MoxRateUsView* v = self.Get()) v->OnClickConfirm();
  });
  Bind(this, "Panel/BtnClose", [self] {
    if (MoxRateUsView* v = self.Get()) v->OnCloseSetEvaluation();
  });
}

// Stars still waiting to light must not fire after the view has ended.
void MoxRateUsView::OnDestroy() { engine::Tween::KillById(TimerId()); }

engine::Armature* MoxRateUsView::armature(int index) const {
  return index >= 0 && index < static_cast<int>(armatures.size()) ? armatures[index].Get() : nullptr;
}

void MoxRateUsView::SelectStar(int index) {
  if (index < 0 || index >= kStarCount) return;
  // The index counts from 0 and the rating from 1, so index 3 is a rating of 4.
  starAmount = index + 1;
  // Pending lights go first: after choosing five stars and then quickly two, the later stars of
  // the first choice would otherwise still light up.
  engine::Tween::KillById(TimerId());
  for (auto& h : armatures)
    if (engine::Armature* a = h.Get()) {
      a->Stop();
      a->Owner()->SetActive(false);
    }
  for (int j = 0; j <= index; ++j) {
    engine::Handle<engine::Armature> h = armatures[j];
    auto light = [h] {
      if (engine::Armature* a = h.Get()) {
        a->Owner()->SetActive(true);
        a->Play(kAppear, 1);
      }
    };
    // The stars light one after another. For index 2, star 0 lights at once, star 1 after
    // kStarStep and star 2 after twice that.
    if (j == 0)
      light();
    else
      engine::Tween::DelayedCall(kStarStep * static_cast<float>(j), light).SetId(TimerId());
  }
}

void MoxRateUsView::OnClickConfirm() {
  if (answered_) return;  // one answer per showing, whatever the taps
  answered_ = true;
  // starAmount is read after Close, so the view must outlive that call.
  Close();
  MoxRateUsModel::Instance().SetEvaluation(starAmount);
}

void MoxRateUsView::OnCloseSetEvaluation() {
  if (answered_) return;
  answered_ = true;
  // Closing passes no rating, even if stars were selected, so it neither bans the prompt nor opens
  // the store. It shares answered_ with confirm, so whichever comes first counts.
  MoxRateUsModel::Instance().SetEvaluation();
  Close();
}

}  // namespace Mox::SDK
