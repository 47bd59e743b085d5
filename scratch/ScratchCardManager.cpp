// Set-up of the scratch-card view's surface, its reward flights and analytics.
#include "scratch/ScratchCardManager.h"

#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/ChildLookup.h"
#include "engine/templates/PropertyReader.h"
#include "engine/templates/Templates.h"
#include "engine/tween/Tween.h"
#include "scratch/ScratchCardHost.h"
#include "scratch/ScratchCardUI.h"
#include "sdk/core/platform/NativePlatform.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <numbers>

namespace Mox::SDK {

namespace {
// The current game's most recent manager.
struct LastManager {
  // A handle rather than a pointer, so that instance() can tell when the manager no longer exists.
  engine::Handle<ScratchCardManager> manager;
};
engine::Handle<ScratchCardManager>& Last() { return engine::Current<LastManager>().manager; }
}  // namespace

ScratchCardManager* ScratchCardManager::instance() {
  // FindCurrent may give null when no manager has been recorded, and the caller then gets null
  // too.
  const LastManager* last = engine::FindCurrent<LastManager>();
  return last ? last->manager.Get() : nullptr;
}

void ScratchCardManager::ReadProperties(engine::PropertyReader& props) {
  props.Read("EraseTextureScale", EraseTextureScale);
  props.Read("cardPath", cardPath);
  props.Read("effectParentPath", effectParentPath);
  props.Read("goldEndPath", goldEndPath);
  props.Read("usdEndPath", usdEndPath);
  props.Read("goldEffect", goldEffect);
  props.Read("usdEffect", usdEffect);
}

void ScratchCardManager::Awake() {
  // The newest view takes over the record, even if an older one still exists.
  Last() = GetHandleAs<ScratchCardManager>();
  // A part that isn't found leaves its handle empty. The methods below test the handle on each
  // use, so the view then does without that part.
  if (auto* card = engine::RequireComponent<ScratchCard>(this, cardPath)) card_ = card->GetHandleAs<ScratchCard>();
  if (auto* progress = engine::RequireComponent<EraseProgress>(this, cardPath))
    progress_ = progress->GetHandleAs<EraseProgress>();
  if (auto* ui = GetComponent<ScratchCardUI>())
    mainUI_ = ui->GetHandleAs<ScratchCardUI>();
  else
    engine::Log::Errorf("{}: ScratchCardManager needs a ScratchCardUI beside it", engine::Templates::SourceOf(Owner()));
}

void ScratchCardManager::OnDestroy() {
  // Clears the record only if it still points here; an older view that goes away after a newer one
  // awoke must not erase the newer one.
  if (LastManager* last = engine::FindCurrent<LastManager>(); last && last->manager.Is(this)) last->manager.Reset();
}

void ScratchCardManager::StartGame() {
  if (!isInit_) {
    isInit_ = true;
    if (ScratchCard* card = card_.Get()) {
      // The scale has to be set before Init, which passes it to the new mask. It replaces the
      // BrushScale read from the card's own properties, and Init replaces the mask made when the
      // card awoke.
      card->BrushScale = EraseTextureScale;
      card->SetMode(Mode);
      card->Init();
    }
    if (EraseProgress* progress = progress_.Get()) {
      // Progress is given its card before its own Init, and after the card has built the mask that
      // will be used.
      progress->SetCard(card_.Get());
      progress->Init();
    }
    // Runs once, since the UI connects to the completion event of the progress there.
    if (ScratchCardUI* ui = mainUI_.Get()) ui->Init();
  }
  // Runs on each showing, so the panel follows the model's present state and not that of the first
  // showing.
  if (ScratchCardUI* ui = mainUI_.Get()) ui->CheckStartGame();
}

void ScratchCardManager::ResetScratchCard() {
  if (ScratchCard* card = card_.Get()) card->Reset();
}

void ScratchCardManager::Reset() {
  // The card goes first, so that progress starts over against the new mask. The card also turns
  // scratching off until StartScratch.
  ResetScratchCard();
  if (EraseProgress* progress = progress_.Get()) progress->ResetProgress();
}

void ScratchCardManager::StartScratch() {
  if (ScratchCard* card = card_.Get()) card->StartScratch();
}

void ScratchCardManager::SetMoney(double gold, engine::Money usd) {
  if (ScratchCardUI* ui = mainUI_.Get()) ui->SetMoney(gold, usd);
}

// ---------------------------------------------------------------------------------------------
// Effects
// ---------------------------------------------------------------------------------------------

void ScratchCardManager::PlaysGoldEffect(engine::Vec2 startPos) {
  PlaysEffect(startPos, Owner()->Find(goldEndPath), goldEffect, kEffectRadius);
}

void ScratchCardManager::PlaysUsdEffect(engine::Vec2 startPos) {
  PlaysEffect(startPos, Owner()->Find(usdEndPath), usdEffect, kEffectRadius);
}

void ScratchCardManager::PlaysEffect(engine::Vec2 startPos, engine::SceneObject* endPos, const std::string& effect,
                                     float radius) {
  engine::SceneObject* parent = Owner()->Find(effectParentPath);
  if (!parent) parent = Owner();
  // Turns the scene position into an offset from the centre of the parent's rectangle: in a parent
  // spanning 0 to 1000, a local x of 700 becomes 200.
  const engine::Vec2 local = parent->WorldMatrix().Inverse().Apply(startPos) - parent->LocalRect().Center();
  for (int k = 0; k < kEffectCount; ++k) {
    engine::SceneObject* icon = engine::Templates::Instantiate(effect, parent);
    // The other copies come from the same template, so the loop ends at the first failure.
    if (!icon) return;
    icon->Transform().scale = {1, 1};
    icon->Transform().rotation = 0;
    icon->Transform().anchoredPosition = local;
    // Steps of 45 degrees share out the circle among eight icons: k = 2 gives 90 degrees, which at
    // radius 360 is an offset of about (0, 360).
    const double a = std::numbers::pi / 4 * k;
    const engine::Vec2 ring =
        local + engine::Vec2{static_cast<float>(std::cos(a)), static_cast<float>(std::sin(a))} * radius;
    // The callback runs after the fan-out tween, when the icon or its target may be gone; handles
    // let it find out.
    engine::Handle<engine::SceneObject> iconHandle = icon->GetHandle();
    engine::Handle<engine::SceneObject> target = endPos ? endPos->GetHandle() : engine::Handle<engine::SceneObject>{};
    engine::Tween::Move(icon, ring, 0.2f).OnComplete([iconHandle, target, k] {
      engine::SceneObject* i = iconHandle.Get();
      if (!i) return;
      // The index k goes along so that the flights can be staggered. The target may be null here,
      // when the end path found nothing or the object has since been destroyed.
      ScratchCardHost::Get().FlyEffect(i, target.Get(), 0.5f, k);
    });
  }
}

// ---------------------------------------------------------------------------------------------
// Analytics
// ---------------------------------------------------------------------------------------------

void ScratchCardManager::ScratchCardEvent(int number, int videoApply, int videoSuccess) {
  nlohmann::ordered_json param;
  // The keys are sent exactly as spelled here, so a change of spelling changes the reported event.
  param["Scratchers_nmuber"] = number;
  param["Scratchers_vedio_Apply"] = videoApply;
  param["Scratchers_vedio_success"] = videoSuccess;
  NativePlatform::Instance().ReportEvent("Scratchers", param);
}

}  // namespace Mox::SDK
