// TurntableItem: a segment's display.
#include "game/features/turntable/TurntableItem.h"

#include "engine/templates/ChildLookup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "sdk/core/MoxSDKHelper.h"
#include "sdk/infra/MoxUnitFormat.h"

#include <fmt/format.h>

// Shows a wheel segment's prize and, once it has won, its highlight. InitItem finds the parts
// itself if it runs before Awake; ShowSelect relies on one of the two having run.
void TurntableItem::Awake() { FindParts(); }

void TurntableItem::FindParts() {
  if (partsFound_) return;
  partsFound_ = true;
  if (auto* i = engine::RequireComponent<engine::Image>(this, "Icon")) icon_ = i->GetHandleAs<engine::Image>();
  if (auto* l = engine::RequireComponent<engine::Label>(this, "LblCount")) lblCount_ = l->GetHandleAs<engine::Label>();
  if (auto* o = engine::RequireChild(this, "Select")) select_ = o->GetHandle();
  // Inside the one-time guard, so a later Awake or InitItem can't put out a highlight that is
  // already lit.
  if (auto* s = select_.Get()) s->SetActive(false);
}

void TurntableItem::InitItem(const TruntableConfig::TruntableItemStruct& data) {
  FindParts();
  const bool audit = Mox::SDK::MoxSDKHelper::Instance().isAuditMode();
  if (auto* i = icon_.Get()) {
    i->SetSprite("Atlas/CommonUI#" + (audit ? data.VerifyIcon : data.Icon));
    i->Owner()->Transform().scale = {kIconScale, kIconScale};
    (void)i->SetNativeSize();
  }
  if (auto* l = lblCount_.Get()) {
    // Type 2 is cash and takes the audit format with an "x" prefix; other kinds show the plain
    // number, so 200 reads "x200".
    if (data.RewardType == 2)
      l->SetText(Mox::SDK::MoxUnitFormat::ToAuditCash(engine::Money::Whole(data.Reward), true, "", "x"));
    else
      l->SetText(fmt::format("x{}", data.Reward));
  }
}

void TurntableItem::ShowSelect() {
  if (auto* s = select_.Get()) s->SetActive(true);
}
