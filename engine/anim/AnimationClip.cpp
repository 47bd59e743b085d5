// Animation clips: sampling keyframes onto a scene object and reading clips from templates.
#include "engine/anim/AnimationClip.h"

#include "engine/anim/SpriteTarget.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/ColorTarget.h"
#include "engine/tween/Motion.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

using Json = nlohmann::ordered_json;

namespace {

// Turns a JSON template node into a clip and poses a scene object from that clip at a given time.
// FromJson checks the node, gathers keys through ReadKeys and sorts them with Normalize; ApplyTo
// later looks up each property with Sample, which blends neighbouring keys through these Mix
// overloads. Sampling relies on keys being in time order, so a clip filled by hand must go through
// Normalize before it is applied. A property without keys leaves the object's own value alone.
float Mix(float a, float b, float t) { return a + (b - a) * t; }
Vec2 Mix(Vec2 a, Vec2 b, float t) { return Vec2::Lerp(a, b, t); }

// Needs at least one key, since front() and back() are read unchecked; ApplyTo tests for empty
// first. The two early returns also guarantee that the search below finds a key with another
// before it.
template <class T>
T Sample(const std::vector<Keyframe<T>>& keys, double time) {
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  // Finds the first key strictly later than `time`. Where two inner keys share a time, the later
  // one in the list becomes `prev` from that moment, so the value jumps there.
  const auto next =
      std::upper_bound(keys.begin(), keys.end(), time, [](double t, const Keyframe<T>& k) { return t < k.time; });
  const auto prev = next - 1;
  const double span = next->time - prev->time;
  // With keys 0 at 0 s and 1 at 0.3 s, time 0.15 gives t = 0.5 and the value 0.5.
  const double t = span > 0 ? (time - prev->time) / span : 1.0;
  return Mix(prev->value, next->value, static_cast<float>(t));
}

template <class T>
void SortKeys(std::vector<Keyframe<T>>& keys) {
  // The stable sort keeps keys of equal time in their listed order, which decides the direction of
  // a jump.
  std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
}

// [[t, x, y], ...] or [[t, v], ...]; `width` is the number of values after the time.
template <class T>
bool ReadKeys(const Json& node, const char* name, int width, std::vector<Keyframe<T>>& out, std::string& error) {
  auto it = node.find(name);
  // An absent property is no error: `out` stays empty and the clip leaves that property alone.
  if (it == node.end()) return true;
  if (!it->is_array()) {
    error = fmt::format("clip property '{}' must be a list of keys", name);
    return false;
  }
  for (const Json& key : *it) {
    if (!key.is_array() || static_cast<int>(key.size()) != width + 1 ||
        !std::all_of(key.begin(), key.end(), [](const Json& v) { return v.is_number(); })) {
      error =
          fmt::format("clip property '{}': each key must be [time, {} number{}]", name, width, width > 1 ? "s" : "");
      return false;
    }
    Keyframe<T> k;
    k.time = key[0].get<double>();
    // A NaN time would break the ordering that the sort and the search in Sample depend on.
    if (!std::isfinite(k.time) || k.time < 0) {
      error = fmt::format("clip property '{}': key times must be 0 or more", name);
      return false;
    }
    // `width` must suit T, 2 for Vec2 and 1 for float, because the size check above is what makes
    // key[2] valid to read.
    if constexpr (std::is_same_v<T, Vec2>)
      k.value = {key[1].get<float>(), key[2].get<float>()};
    else
      k.value = key[1].get<float>();
    out.push_back(k);
  }
  return true;
}

}  // namespace

// Events do not count, so a clip holding only events is false here and ApplyTo leaves the object
// untouched.
bool AnimationClip::Animates() const {
  return !scale.empty() || !position.empty() || !rotation.empty() || !alpha.empty() || !sprites.empty();
}

void AnimationClip::Normalize() {
  SortKeys(scale);
  SortKeys(position);
  SortKeys(rotation);
  SortKeys(alpha);
  std::stable_sort(events.begin(), events.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
}

// The reference points into `sprites` or to a static empty string, so it holds only while the clip
// lives and its list is unchanged. A clip of zero length shows its last frame.
const std::string& AnimationClip::SpriteAt(double time) const {
  static const std::string kNone;
  if (sprites.empty()) return kNone;
  if (length <= 0) return sprites.back();
  const double t = std::clamp(time / length, 0.0, 1.0);
  const auto n = static_cast<double>(sprites.size());
  // Four frames over 2 s: time 0.5 gives floor(0.25 * 4) = 1, the second frame. At time 2 the
  // product is 4, one past the end, so it is capped at 3.
  const auto index = std::min(sprites.size() - 1, static_cast<size_t>(std::floor(t * n)));
  return sprites[index];
}

void AnimationClip::ApplyTo(SceneObject& object, double time, bool loops) const {
  if (!Animates()) return;
  time = std::clamp(time, 0.0, std::max(0.0, length));
  // Alpha and sprites below keep using `time`, so fades and frame changes still play under reduced
  // motion.
  const double motionTime = Motion::Reduced() ? (loops ? 0.0 : std::max(0.0, length)) : time;
  RectTransform& t = object.Transform();
  if (!scale.empty()) t.scale = Sample(scale, motionTime);
  if (!position.empty()) t.anchoredPosition = Sample(position, motionTime);
  if (!rotation.empty()) t.rotation = Sample(rotation, motionTime);
  if (!alpha.empty()) {
    if (auto* target = object.GetComponent<ColorTarget>()) {
      // Reads the current colour first so that only alpha changes. An object without a ColorTarget
      // skips its alpha keys silently.
      Color c = target->GetColor();
      c.a = Sample(alpha, time);
      target->SetColor(c);
    }
  }
  if (!sprites.empty()) {
    if (auto* target = object.GetComponent<SpriteTarget>()) target->SetSprite(SpriteAt(time));
  }
}

std::optional<AnimationClip> AnimationClip::FromJson(const Json& node, std::string& error) {
  if (!node.is_object()) {
    error = "a clip must be an object";
    return std::nullopt;
  }
  static constexpr const char* kKnown[] = {"name",    "length", "scale", "position", "rotation", "alpha",
                                           "sprites", "events", "loop",  "next",     "speed",    "playTimes"};
  // Unknown names are refused, so a misspelt property fails instead of being ignored. "loop",
  // "next", "speed" and "playTimes" are accepted but not stored in the clip.
  for (auto it = node.begin(); it != node.end(); ++it) {
    if (std::find_if(std::begin(kKnown), std::end(kKnown), [&](const char* k) { return it.key() == k; }) ==
        std::end(kKnown)) {
      error = fmt::format("unknown clip property '{}'", it.key());
      return std::nullopt;
    }
  }
  AnimationClip clip;
  auto name = node.find("name");
  if (name == node.end() || !name->is_string() || name->get<std::string>().empty()) {
    error = "a clip needs a non-empty \"name\"";
    return std::nullopt;
  }
  clip.name = name->get<std::string>();
  auto length = node.find("length");
  if (length == node.end() || !length->is_number() || !std::isfinite(length->get<double>()) ||
      length->get<double>() < 0) {
    error = fmt::format("clip '{}' needs a \"length\" in seconds (0 or more)", clip.name);
    return std::nullopt;
  }
  clip.length = length->get<double>();
  std::string keyError;
  // Stops at the first bad property, so `keyError` describes that one alone; the clip's name is
  // put in front of it below.
  if (!ReadKeys(node, "scale", 2, clip.scale, keyError) || !ReadKeys(node, "position", 2, clip.position, keyError) ||
      !ReadKeys(node, "rotation", 1, clip.rotation, keyError) || !ReadKeys(node, "alpha", 1, clip.alpha, keyError)) {
    error = fmt::format("clip '{}': {}", clip.name, keyError);
    return std::nullopt;
  }
  if (auto sprites = node.find("sprites"); sprites != node.end()) {
    if (!sprites->is_array() ||
        !std::all_of(sprites->begin(), sprites->end(), [](const Json& s) { return s.is_string(); })) {
      error = fmt::format("clip '{}': \"sprites\" must be a list of sprite references", clip.name);
      return std::nullopt;
    }
    for (const Json& s : *sprites) clip.sprites.push_back(s.get<std::string>());
  }
  if (auto events = node.find("events"); events != node.end()) {
    if (!events->is_array()) {
      error = fmt::format("clip '{}': \"events\" must be a list", clip.name);
      return std::nullopt;
    }
    for (const Json& e : *events) {
      // The order of tests matters: operator[] on a const object requires the key to exist, so
      // contains() comes first. An event later than the clip's length passes.
      const bool ok = e.is_object() && e.contains("time") && e["time"].is_number() && e["time"].get<double>() >= 0 &&
                      e.contains("name") && e["name"].is_string();
      if (!ok) {
        error = fmt::format("clip '{}': each event needs a \"time\" (0 or more) and a \"name\"", clip.name);
        return std::nullopt;
      }
      clip.events.push_back({e["time"].get<double>(), e["name"].get<std::string>()});
    }
  }
  // Templates may list keys and events in any order, because they are sorted before the clip is
  // handed out.
  clip.Normalize();
  return clip;
}

}  // namespace engine
