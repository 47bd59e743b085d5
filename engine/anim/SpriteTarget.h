// What an animation's sprite frames are shown on: anything that draws one sprite (the UI's
// image can implement it). Clips set the frame's sprite reference on the animated object.
#pragma once

#include <string>

namespace engine {

class SpriteTarget {
 public:
  virtual ~SpriteTarget() = default;
  // Shows this sprite reference (asset path, or "Atlas/Name#sprite").
  virtual void SetSprite(const std::string& sprite) = 0;
};

}  // namespace engine
