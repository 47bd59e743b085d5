// TurnShow: blinks between two scene objects. When created the first is shown and the second
// hidden; from its start, and then every `interval` seconds while it is active, the two swap.
// Template type name "TurnShow"; properties "targetOne", "targetTow" (paths from its object)
// and "interval". Depends on the engine's scene and routines.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

#include <string>

namespace Mox {

class TurnShow : public engine::Component {
 public:
  engine::Handle<engine::SceneObject> targetOne;
  engine::Handle<engine::SceneObject> targetTow;
  float interval = 0.5f;

  void ReadProperties(engine::PropertyReader& props) override;

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;

 private:
  void Toggle();
  engine::Routine Blink();

  std::string onePath_, towPath_;
  bool started_ = false;
};

}  // namespace Mox
