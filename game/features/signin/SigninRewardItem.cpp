// One reward line of a sign-in card.
#include "game/features/signin/SigninRewardItem.h"

#include "engine/templates/ChildLookup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "sdk/core/MoxSDKHelper.h"
#include "sdk/infra/MoxUnitFormat.h"

#include <string>

// Fills one reward line with icon, amount and glow, and dims it once claimed. Awake, SetReward and
// SetGray all go through FindParts, so a card may fill its line before the line is awake. Call
// SetReward before SetGray, because SetReward sets the glow again.
void SigninRewardItem::Awake() { FindParts(); }

void SigninRewardItem::FindParts() {
  if (partsFound_) return;
  // Set before the lookups, so a part missing from the template is not searched for again; its
  // handle stays empty and the setters skip it.
  partsFound_ = true;
  if (auto* i = engine::RequireComponent<engine::Image>(this, "Icon")) icon_ = i->GetHandleAs<engine::Image>();
  if (auto* l = engine::RequireComponent<engine::Label>(this, "LblReward"))
    lblReward_ = l->GetHandleAs<engine::Label>();
  if (auto* o = engine::RequireChild(this, "Light")) light_ = o->GetHandle();
}

void SigninRewardItem::SetReward(RewardType type, int count, bool showLight) {
  FindParts();
  std::string iconName;
  std::string text;
  float scale = 1;
  switch (type) {
    case RewardType::Ticket:
      text = std::to_string(count);
      iconName = "tickets";
      scale = 0.85f;
      break;
    case RewardType::Cash:
      text = Mox::SDK::MoxUnitFormat::ToAuditCash(engine::Money::Whole(count), true, "", "");
      iconName = Mox::SDK::MoxSDKHelper::Instance().isAuditMode() ? "Ic_diamond_b" : "Ic_cash_b";
      scale = 0.4f;
      break;
    case RewardType::Coin:
      text = Mox::SDK::MoxUnitFormat::ToCoin(count, "");
      iconName = "Ic_coin_b";
      scale = 0.4f;
      break;
  }
  if (auto* l = lblReward_.Get()) l->SetText(text);
  if (auto* o = light_.Get()) o->SetActive(showLight);
  if (auto* i = icon_.Get()) {
    // Native size is taken after the new sprite is set, then the scale shrinks the result, e.g. a
    // ticket to 0.85.
    i->SetSprite(iconName.empty() ? std::string() : "Atlas/CommonUI#" + iconName);
    (void)i->SetNativeSize();
    i->Owner()->Transform().scale = {scale, scale};
  }
}

void SigninRewardItem::SetGray(bool isFinsh) {
  FindParts();
  const float alpha = isFinsh ? 0.5f : 1.0f;
  // The glow is only switched off here; SetGray(false) restores alpha but leaves the glow as
  // SetReward set it.
  if (isFinsh)
    if (auto* o = light_.Get()) o->SetActive(false);
  if (auto* i = icon_.Get()) i->SetAlpha(alpha);
  if (auto* l = lblReward_.Get()) l->SetAlpha(alpha);
}
