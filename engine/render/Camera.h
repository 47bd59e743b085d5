// Camera: the settings of a view onto the scene (draw depth among cameras, what it clears,
// which scene layers it shows, its projection). The renderers draw the UI's canvases in screen
// space in their sort order, so for now a camera is where these settings are kept and read
// (the view manager's UI camera, the SDK's camera); it draws nothing by itself.
// Depends on the scene's components only.
#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

#include <cstdint>

namespace engine {

class Camera : public Component {
 public:
  enum class ClearFlags { Skybox, SolidColor, DepthOnly, Nothing };

  float depth = 0;                      // cameras draw in increasing depth
  ClearFlags clearFlags = ClearFlags::Skybox;
  Color backgroundColor = Color::Black();
  uint32_t cullingMask = ~uint32_t{0};  // bit n set: shows scene layer n
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  float fieldOfView = 60;               // degrees, vertical
  bool orthographic = false;
  bool allowHDR = true;
  bool useOcclusionCulling = true;

  // Whether objects on this scene layer (0..31) are shown.
  bool Shows(int layer) const { return layer >= 0 && layer < 32 && (cullingMask >> layer) & 1u; }
};

}  // namespace engine
