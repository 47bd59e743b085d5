// Click sounds on buttons.
#include "framework/audio/ButtonSounds.h"

#include "engine/core/Log.h"
#include "engine/templates/PropertyReader.h"
#include "engine/ui/Button.h"
#include "framework/audio/SoundManager.h"

namespace Mox {

void ButtonSounds::ReadProperties(engine::PropertyReader& props) { props.Read("soundPath", soundPath); }

void ButtonSounds::Awake() {
  if (soundPath.empty()) return;
  engine::Button* button = GetComponent<engine::Button>();
  if (!button) {
    engine::Log::Warningf("ButtonSounds on \"{}\": the object has no button", Owner()->Path());
    return;
  }
  button_ = button->GetHandleAs<engine::Button>();
  // The listener outlives neither side: it is removed when this component goes.
  listener_ = button->onClick.Connect([path = soundPath] { SoundManager::Instance().PlaySound(path); });
}

void ButtonSounds::OnDestroy() { listener_.Reset(); }

}  // namespace Mox
