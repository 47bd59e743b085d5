// Hides its scene object in audit mode (organic users): cash-only elements of SDK and game
// views carry it. It checks when created and again every time it is enabled, so a view that
// switches the object on in audit mode sees it switch itself off at once. Depends on the SDK
// facade (audit mode) and the engine scene.
#pragma once

#include "engine/scene/Component.h"

namespace Mox::SDK {

class VerifyHidden : public engine::Component {
 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  void Apply();
};

}  // namespace Mox::SDK
