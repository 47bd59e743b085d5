// Path tweens: the waypoints become a polyline (curves are sampled), and the tween's progress
// maps to a distance along it.
#include "engine/tween/PathTween.h"

#include <algorithm>

namespace engine {

namespace {
constexpr int kCurveSamplesPerSegment = 16;

// At t = 0 this yields p1 and at t = 1 it yields p2, so neighbouring segments meet at the
// waypoints; p0 and p3 only bend the curve between them.
Vec2 CatmullRom(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, float t) {
  const float t2 = t * t, t3 = t2 * t;
  auto axis = [&](float a, float b, float c, float d) {
    return 0.5f * ((2 * b) + (-a + c) * t + (2 * a - 5 * b + 4 * c - d) * t2 + (-a + 3 * b - 3 * c + d) * t3);
  };
  return {axis(p0.x, p1.x, p2.x, p3.x), axis(p0.y, p1.y, p2.y, p3.y)};
}
}  // namespace

PathTween::PathTween(TweenManager* manager, Getter getter, Setter setter, std::vector<Vec2> waypoints, double duration,
                     PathType type)
    : TweenCore(manager),
      getter_(std::move(getter)),
      setter_(std::move(setter)),
      given_(std::move(waypoints)),
      type_(type) {
  SetDuration(duration);
  SetEase(Ease::Linear);
}

void PathTween::Startup() {
  // Relative waypoints are all offsets from this start, not from one another: start (10, 0) with
  // (5, 0) and (8, 0) gives (15, 0) and (18, 0).
  const Vec2 start = getter_ ? getter_() : Vec2{};
  std::vector<Vec2> points{start};
  for (Vec2 p : given_) points.push_back(relative_ ? start + p : p);
  polyline_.clear();
  if (type_ == PathType::Linear || points.size() < 3) {
    polyline_ = points;
  } else {
    polyline_.push_back(points.front());
    const size_t n = points.size();
    for (size_t i = 0; i + 1 < n; ++i) {
      // The path's end points stand in for missing neighbours. Samples begin at s = 1 because s =
      // 0 is already in the list, so three points give 1 + 2 * 16 = 33.
      const Vec2 p0 = points[i == 0 ? 0 : i - 1];
      const Vec2 p1 = points[i];
      const Vec2 p2 = points[i + 1];
      const Vec2 p3 = points[i + 2 < n ? i + 2 : n - 1];
      for (int s = 1; s <= kCurveSamplesPerSegment; ++s)
        polyline_.push_back(CatmullRom(p0, p1, p2, p3, static_cast<float>(s) / kCurveSamplesPerSegment));
    }
  }
  cumulative_.assign(polyline_.size(), 0.0);
  for (size_t i = 1; i < polyline_.size(); ++i)
    cumulative_[i] = cumulative_[i - 1] + (polyline_[i] - polyline_[i - 1]).Length();
}

Vec2 PathTween::PointAt(double fraction) const {
  if (polyline_.empty()) return {};
  if (polyline_.size() == 1 || Length() <= 0) return fraction >= 1 ? polyline_.back() : polyline_.front();
  // The clamp keeps an overshooting ease on the path. With cumulative lengths 0, 3, 7 and fraction
  // 0.5, the distance is 3.5, i is 2 and t is 0.5 / 4 = 0.125. The first length is 0, so i is at
  // least 1 and i - 1 stays in range.
  const double distance = std::clamp(fraction, 0.0, 1.0) * Length();
  const auto it = std::upper_bound(cumulative_.begin(), cumulative_.end(), distance);
  if (it == cumulative_.end()) return polyline_.back();
  const size_t i = static_cast<size_t>(it - cumulative_.begin());  // first point beyond the distance
  const double piece = cumulative_[i] - cumulative_[i - 1];
  const double t = piece > 0 ? (distance - cumulative_[i - 1]) / piece : 1.0;
  return Vec2::Lerp(polyline_[i - 1], polyline_[i], static_cast<float>(t));
}

TweenCore::GotoResult PathTween::Apply(int64_t loop, double local, int64_t, double, Mode) {
  if (setter_) setter_(PointAt(Progress(loop, local)));
  return {};
}

void PathTween::ReleaseCallbacks() {
  // Drops whatever the callbacks captured; Apply then sets nothing.
  TweenCore::ReleaseCallbacks();
  getter_ = nullptr;
  setter_ = nullptr;
}

}  // namespace engine
