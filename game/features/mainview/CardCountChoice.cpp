// CardCountChoice: toggles, cost-free redraws and the card animations.
#include "game/features/mainview/CardCountChoice.h"

#include "engine/anim/Armature.h"
#include "engine/core/Log.h"
#include "engine/templates/ChildLookup.h"
#include "engine/templates/PropertyReader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Outline.h"
#include "framework/audio/SoundManager.h"
#include "framework/localisation/LanguageManager.h"
#include "framework/widgets/ButtonAnimated.h"

#include <fmt/format.h>

// Drives three toggles and an armature from one field, mode, whose value is both the toggle index
// and the position in cardCount. Bind must run first to find the scene objects. A tap leaves
// through onToggle, and the owner passes the index to OnChangeCheck, which redraws the toggles and
// plays a transition. The end of that transition reaches OnAnimationEventHandler, which goes back
// to the idle loop.
void CardCountChoice::ReadProperties(engine::PropertyReader& props) {
  props.Read("spSelect", toggleInfo.spSelect);
  props.Read("spNormal", toggleInfo.spNormal);
  props.Read("colorSelect", toggleInfo.colorSelect);
  props.Read("colorNormal", toggleInfo.colorNormal);
}

void CardCountChoice::Bind(engine::SceneObject* owner, const std::string& togglesPath, const std::string& armaturePath,
                           const std::function<void(int)>& onToggle) {
  for (int i = 0; i < 3; ++i) {
    const std::string path = fmt::format("{}/Toggle{}", togglesPath, i);
    engine::SceneObject* toggle = engine::RequireChild(owner, path);
    if (!toggle) continue;
    // Stored before the click component is looked up, so a toggle without a button is reported but
    // still redrawn.
    toggles[static_cast<size_t>(i)] = toggle->GetHandle();
    auto call = [onToggle, i] { onToggle(i); };
    if (auto* button = toggle->GetComponent<engine::Button>())
      toggleClicks_ += button->onClick.Connect(call);
    else if (auto* animated = toggle->GetComponent<Mox::ButtonAnimated>())
      toggleClicks_ += animated->onClick.Connect(call);
    else
      engine::ReportMissingComponent(owner, path, typeid(engine::Button));
  }
  if (auto* a = engine::RequireComponent<engine::Armature>(owner, armaturePath))
    armature = a->GetHandleAs<engine::Armature>();
  if (Mox::LanguageManager::HasInstance())
    languageChanged_ = Mox::LanguageManager::Instance().changeCallback.Connect([this] { RefreshCheck(); });
}

void CardCountChoice::RefreshCheck() {
  const bool hasLanguage = Mox::LanguageManager::HasInstance();
  for (int i = 0; i < 3; ++i) {
    engine::SceneObject* toggle = toggles[static_cast<size_t>(i)].Get();
    if (!toggle) continue;
    const bool selected = i == ToInt(mode);
    if (auto* image = toggle->GetComponent<engine::Image>()) {
      image->SetSprite(selected ? toggleInfo.spSelect : toggleInfo.spNormal);
      (void)image->SetNativeSize();
    }
    // A toggle with no Text child keeps its new sprite and only skips the label and outlines.
    engine::SceneObject* text = toggle->Find("Text");
    if (!text) continue;
    if (auto* label = text->GetComponent<engine::Label>()) {
      const int cards = cardCount[static_cast<size_t>(i)];
      label->SetText(hasLanguage ? Mox::LanguageManager::Instance().GetFormatText(kChoiceTextId, {cards})
                                 : std::to_string(cards));
      label->color = selected ? toggleInfo.colorSelect : toggleInfo.colorNormal;
    }
    for (auto* outline : text->GetComponents<engine::Outline>()) outline->SetEnabled(selected);
  }
}

void CardCountChoice::PlayCardIdle() {
  if (auto* a = armature.Get()) a->Play(fmt::format("{}_idle", CardsOf(mode)), -1);
}

bool CardCountChoice::OnChangeCheck(int index) {
  if (index < 0 || index > 2) {
    engine::Log::Errorf("CardCountChoice: no card-count choice {}", index);
    return false;
  }
  // A tap on the chosen toggle must not restart the animation; false tells the owner that nothing
  // changed.
  if (index == ToInt(mode)) return false;
  // Built before mode changes because it needs the old count: going from index 0 to 2 gives 1to4,
  // but after the assignment it would give 4to4.
  const std::string transition = fmt::format("{}to{}", CardsOf(mode), cardCount[static_cast<size_t>(index)]);
  mode = static_cast<LevelMode>(index);
  RefreshCheck();
  Mox::SoundManager::Instance().PlaySound(kClickSound);

  // Without an armature the choice has still changed, so the result is true and only the animation
  // is left out.
  engine::Armature* a = armature.Get();
  if (!a) return true;
  // The listener captures this; life_ ends with the chooser, so an expired copy keeps a late event
  // from touching it.
  std::weak_ptr<char> alive = life_;
  cardAnimationDelegate = a->AddEventListener(
      engine::Armature::kComplete, [this, alive](const std::string& type, const engine::Armature::EventData&) {
        if (!alive.expired()) OnAnimationEventHandler(type);
      });
  a->Play(transition, 1);
  return true;
}

void CardCountChoice::OnAnimationEventHandler(const std::string& type) {
  if (type != engine::Armature::kComplete) return;
  // Dropped first, so the idle loop starts without a listener; mode already holds the new count,
  // so the idle matches the transition's target.
  cardAnimationDelegate.Reset();
  PlayCardIdle();
}
