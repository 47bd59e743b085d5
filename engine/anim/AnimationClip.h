// One animation clip: a length, keyframes on simple properties of the animated object
// (scale, anchored position, rotation, alpha through its ColorTarget), sprite frames (through
// its SpriteTarget) and named events at times. Animator states and Armature animations are
// clips; a clip with no keys only keeps time.
//
// In templates a clip is a JSON object:
//   {"name": "Open", "length": 0.3,
//    "scale": [[0, 0, 0], [0.3, 1, 1]],   "position": [[t, x, y], ...],
//    "rotation": [[t, degrees], ...],       "alpha": [[0, 0], [0.3, 1]],
//    "sprites": ["Atlas/Fx#f1", "Atlas/Fx#f2"],  "events": [{"time": 0.3, "name": "Done"}]}
#pragma once

#include "engine/core/Math.h"

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <vector>

namespace engine {

class SceneObject;

template <class T>
struct Keyframe {
  double time = 0;
  T value{};
};

struct ClipEvent {
  double time = 0;
  std::string name;
};

struct AnimationClip {
  std::string name;
  double length = 0;  // seconds
  std::vector<Keyframe<Vec2>> scale;
  std::vector<Keyframe<Vec2>> position;
  std::vector<Keyframe<float>> rotation;
  std::vector<Keyframe<float>> alpha;
  std::vector<std::string> sprites;  // frames shown one after another, evenly over the length
  std::vector<ClipEvent> events;     // sorted by time

  // True when the clip changes anything on its object.
  bool Animates() const;
  // Poses the object as the clip is at `time` (clamped to the clip): keys are joined
  // linearly, held before the first and after the last. With reduced motion
  // (engine/tween/Motion.h) scale, position and rotation show the rest pose instead: the end
  // of the clip, or its start when it `loops`.
  void ApplyTo(SceneObject& object, double time, bool loops = false) const;
  // The sprite frame at `time` (empty when the clip has none).
  const std::string& SpriteAt(double time) const;
  // Sorts keys and events by time (after building a clip by hand).
  void Normalize();

  // Reads a clip; on bad data returns nothing and says why in `error`.
  [[nodiscard]] static std::optional<AnimationClip> FromJson(const nlohmann::ordered_json& node, std::string& error);
};

}  // namespace engine
