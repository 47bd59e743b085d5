// LanguageFrames: lets an animation's sprite frames show localised words instead of word art.
// It sits beside a Label and a LanguageComponent; when a clip sets a frame (a sprite
// reference), the frame's text id goes to the LanguageComponent, so the words follow the
// current language. A frame without a text id leaves the label as it is.
// Template type name "LanguageFrames", property "frames": {"frame sprite": "text id", ...}.
#pragma once

#include "engine/anim/SpriteTarget.h"
#include "engine/scene/Component.h"

#include <map>
#include <string>

namespace Mox {

class LanguageFrames : public engine::Component, public engine::SpriteTarget {
 public:
  // The frame shown last (empty before the first).
  const std::string& frame() const { return frame_; }
  void SetFrame(const std::string& frame, std::string textId) { frames_[frame] = std::move(textId); }

  void SetSprite(const std::string& sprite) override;
  void ReadProperties(engine::PropertyReader& props) override;

 private:
  std::map<std::string, std::string> frames_;
  std::string frame_;
};

}  // namespace Mox
