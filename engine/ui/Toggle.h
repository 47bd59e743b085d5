// Toggle: an on/off control. A tap flips it (in a group, turning one on turns the others
// off, and the last one on stays on unless the group allows none). Its checkmark graphic is
// shown while it is on; onValueChanged tells listeners the new state.
#pragma once

#include "engine/scene/Handle.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

#include <string>
#include <vector>

namespace engine {

class Graphic;
class ToggleGroup;

class Toggle : public Selectable {
 public:
  UiEvent<bool> onValueChanged;

  bool IsOn() const { return isOn_; }
  // Sets the state; listeners hear of it when it changes.
  void SetIsOn(bool on) { Set(on, true); }
  void SetIsOnWithoutNotify(bool on) { Set(on, false); }

  ToggleGroup* Group() const { return group_.Get(); }
  void SetGroup(ToggleGroup* group);
  // The graphic shown while on (default: none).
  void SetCheckmark(Graphic* graphic);

  void OnPointerClick(const PointerEventData& e) override;
  void ReadProperties(PropertyReader& props) override;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  friend class ToggleGroup;
  void Set(bool on, bool notify);
  void RefreshCheckmark();

  bool isOn_ = false;
  std::string groupPath_;
  std::string checkmarkPath_;
  Handle<ToggleGroup> group_;
  Handle<Graphic> checkmark_;
};

// ToggleGroup: keeps at most one of its toggles on.
class ToggleGroup : public Component {
 public:
  bool allowSwitchOff = false;

  bool AnyTogglesOn() const;
  std::vector<Toggle*> ActiveToggles() const;
  void SetAllTogglesOff();

  void ReadProperties(PropertyReader& props) override;

 private:
  friend class Toggle;
  void Add(Toggle* t);
  void Remove(Toggle* t);
  // A member turned on: the others go off.
  void TurnedOn(Toggle* t, bool notify);

  std::vector<Handle<Toggle>> toggles_;
};

}  // namespace engine
