// Localised words for an animation's frames.
#include "framework/localisation/LanguageFrames.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/PropertyReader.h"
#include "framework/localisation/LanguageComponent.h"

#include <nlohmann/json.hpp>

namespace Mox {

void LanguageFrames::SetSprite(const std::string& sprite) {
  // Setting the same frame again does nothing, so an id given to the LanguageComponent by other
  // code stays until the frame changes.
  if (sprite == frame_) return;
  // Recorded before the lookup, so frame() also reports sprites that have no text id, and a
  // missing component is logged once per frame change.
  frame_ = sprite;
  auto it = frames_.find(sprite);
  if (it == frames_.end()) return;
  auto* text = Owner() ? Owner()->GetComponent<LanguageComponent>() : nullptr;
  if (!text) {
    engine::Log::Errorf("LanguageFrames: '{}' has no LanguageComponent to show its frames",
                        Owner() ? Owner()->Path() : "");
    return;
  }
  text->ChangeNormalId(it->second);
}

void LanguageFrames::ReadProperties(engine::PropertyReader& props) {
  const nlohmann::ordered_json* frames = props.Raw("frames");
  if (!frames) return;
  if (!frames->is_object()) {
    engine::Log::Error("LanguageFrames: \"frames\" must map frame sprites to text ids");
    return;
  }
  for (const auto& [frame, id] : frames->items()) {
    // Entries merge into the map, replacing the id of a frame already there; a bad entry skips
    // only itself.
    if (id.is_string())
      frames_[frame] = id.get<std::string>();
    else
      engine::Log::Errorf("LanguageFrames: the text id of frame '{}' is not a string; skipped", frame);
  }
}

}  // namespace Mox
