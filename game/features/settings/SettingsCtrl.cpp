// The settings controller: the comfort choices stored and put into effect.
#include "game/features/settings/SettingsCtrl.h"

#include "engine/core/Log.h"
#include "engine/tween/Motion.h"
#include "engine/ui/TextSize.h"
#include "framework/registry/Ctrls.h"

// Connects the stored comfort choices to the engine's global text scale and reduced-motion
// switches. Setters write the model first and then apply the whole record, so the engine follows
// what was stored. ApplyStored does the same from a peeked record before a controller exists.
SettingsCtrl* SettingsCtrl::Get() { return Mox::Ctrls::Get<SettingsCtrl>(); }

// The two switches are engine-wide and would otherwise keep the player's values after the
// controller is gone.
SettingsCtrl::~SettingsCtrl() {
  engine::TextSize::SetScale(1);
  engine::Motion::SetReduced(false);
}

bool SettingsCtrl::ClearMarks() {
  const SettingsCtrl* ctrl = Get();
  // The fallback comes from a fresh record, so the default is defined in one place only.
  return ctrl ? ctrl->model().clearMarks() : SettingsData{}.clearMarks;
}

void SettingsCtrl::ApplyStored() { Apply(SettingsModel::Peek()); }

void SettingsCtrl::OnInit() {
  Apply(*model().data);
  engine::Log::Infof("Settings: text size {}, reduced motion {}, clear marks {}",
                     model().textSize() == TextSizeChoice::Large ? "large" : "normal",
                     model().reducedMotion() ? "on" : "off", model().clearMarks() ? "on" : "off");
}

void SettingsCtrl::SetTextSize(TextSizeChoice size) {
  model().setTextSize(size);
  Apply(*model().data);
}

void SettingsCtrl::SetReducedMotion(bool on) {
  model().setReducedMotion(on);
  Apply(*model().data);
}

// No Apply here: it sets only text scale and motion, while the mark style is read through
// ClearMarks.
void SettingsCtrl::SetClearMarks(bool on) { model().setClearMarks(on); }

void SettingsCtrl::Apply(const SettingsData& data) {
  // The record keeps the size as an integer, and any value other than Large gives the normal scale
  // of 1.
  engine::TextSize::SetScale(data.textSize == static_cast<int>(TextSizeChoice::Large) ? kLargeTextScale : 1.0f);
  engine::Motion::SetReduced(data.reducedMotion);
}
