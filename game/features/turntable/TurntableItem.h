// TurntableItem: one segment of the prize wheel: the prize's icon (the audit icon in audit
// mode) and amount ("x200", cash through the SDK's audit format), and the highlight shown on
// the winning segment. Depends on TruntableConfig, MoxSDKHelper, MoxUnitFormat and the
// engine's image and label.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "game/common/config/TruntableConfig.h"

namespace engine {
class Image;
class Label;
}  // namespace engine

class TurntableItem : public engine::Component {
 public:
  static constexpr float kIconScale = 0.35f;

  void InitItem(const TruntableConfig::TruntableItemStruct& data);
  // Lights the segment up as the win.
  void ShowSelect();

  engine::Label* lblCount() const { return lblCount_.Get(); }
  engine::Image* icon() const { return icon_.Get(); }
  engine::SceneObject* select() const { return select_.Get(); }

 protected:
  void Awake() override;

 private:
  // Finds the segment's parts once (InitItem may come before the segment is awake).
  void FindParts();

  engine::Handle<engine::Image> icon_;
  engine::Handle<engine::Label> lblCount_;
  engine::Handle<engine::SceneObject> select_;
  bool partsFound_ = false;
};
