// A tween that moves a point along a path: from the value at its start through each given
// waypoint, at constant speed along the path's length (eases act on the distance).
#pragma once

#include "engine/core/Math.h"
#include "engine/tween/TweenCore.h"

#include <functional>
#include <vector>

namespace engine {

enum class PathType {
  Linear,      // straight segments between waypoints
  CatmullRom,  // a smooth curve through the waypoints
};

class PathTween final : public TweenCore {
 public:
  using Getter = std::function<Vec2()>;
  using Setter = std::function<void(const Vec2&)>;

  PathTween(TweenManager* manager, Getter getter, Setter setter, std::vector<Vec2> waypoints, double duration,
            PathType type);

  // The point at a fraction (0..1) of the path's length; valid once the tween has started.
  Vec2 PointAt(double fraction) const;
  double Length() const { return cumulative_.empty() ? 0 : cumulative_.back(); }

 protected:
  void Startup() override;
  GotoResult Apply(int64_t loop, double local, int64_t previousLoop, double previousLocal, Mode mode) override;
  void ReleaseCallbacks() override;

 private:
  Getter getter_;
  Setter setter_;
  std::vector<Vec2> given_;
  PathType type_;
  std::vector<Vec2> polyline_;      // the path as straight pieces (curves sampled)
  std::vector<double> cumulative_;  // length along the polyline at each of its points
};

}  // namespace engine
