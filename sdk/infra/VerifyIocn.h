// Swaps the icon of the image beside it for audit mode (organic users): spVerify there,
// spNormal otherwise, at the sprite's own size. It chooses when created; Apply() chooses again
// (after the sprites were set in code). Depends on the SDK facade and the engine's Image.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Image.h"

#include <string>

namespace Mox::SDK {

class VerifyIocn : public engine::Component {
 public:
  std::string spNormal;  // sprite outside audit mode
  std::string spVerify;  // sprite in audit mode

  // Shows the sprite for the current mode on the image, at its native size.
  void Apply();

  void ReadProperties(engine::PropertyReader& props) override;

 protected:
  void Awake() override;

 private:
  engine::Handle<engine::Image> icon_;
};

}  // namespace Mox::SDK
