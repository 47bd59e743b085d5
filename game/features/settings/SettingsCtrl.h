// The settings controller: owns the SettingsModel, created once by the controller registry, and
// puts the player's comfort choices into effect: the text size through the labels' text size
// factor (engine/ui/TextSize.h), reduced motion through the tween and animation layer's switch
// (engine/tween/Motion.h), and the cell marks for the level's cells to read. The choices apply
// when the controllers are made (the end of loading) and at once when changed; the controller
// puts both engine switches back to normal when it goes. Depends on the settings model and the
// engine's two switches.
#pragma once

#include "framework/registry/BaseController.h"
#include "game/features/settings/SettingsModel.h"

class SettingsCtrl : public Mox::ModelController<SettingsModel> {
 public:
  // The large text size: labels grow by this much where the text still fits.
  static constexpr float kLargeTextScale = 1.25f;

  SettingsCtrl() = default;
  ~SettingsCtrl() override;

  // The registered controller, or none before the controllers are made.
  static SettingsCtrl* Get();
  // The cells' mark style: the stored choice, or the default before the controllers are made.
  static bool ClearMarks();

  // Puts the stored choices into effect before the controllers are made, so that the loading
  // view already shows them; nothing is written (the controller reads and checks the record
  // when it is made).
  static void ApplyStored();

  void SetTextSize(TextSizeChoice size);
  void SetReducedMotion(bool on);
  void SetClearMarks(bool on);

 protected:
  void OnInit() override;

 private:
  static void Apply(const SettingsData& data);
};
