// The baker's search for the opaque inside of a copy, which is then copied without blending.
#include "engine/sdl/SdlImageBaker.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <functional>

using namespace engine;

namespace {

// A w x h ARGB8888 surface whose alpha at (x, y) is alpha(x, y), colour white.
SDL_Surface* Shape(int w, int h, const std::function<int(int, int)>& alpha) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < w; ++x) row[x] = (static_cast<uint32_t>(alpha(x, y)) << 24) | 0xFFFFFF;
  }
  return s;
}

bool AllOpaque(const SDL_Surface* s, const SDL_Rect& r) {
  for (int y = r.y; y < r.y + r.h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
    for (int x = r.x; x < r.x + r.w; ++x)
      if ((row[x] >> 24) != 0xFF) return false;
  }
  return true;
}

TEST(OpaqueInterior, FindsTheOpaqueInsideOfCommonShapes) {
  struct Case {
    const char* name;
    int w, h;
    std::function<int(int, int)> alpha;
    int minArea;  // at least this much of it found
    int maxArea;  // and no more (the opaque pixels there are)
  };
  const Case cases[] = {
      {"opaque", 40, 30, [](int, int) { return 255; }, 1200, 1200},
      {"transparent frame", 40, 30, [](int x, int y) { return x < 5 || y < 5 || x >= 35 || y >= 25 ? 0 : 255; }, 600,
       600},
      {"translucent frame", 40, 30, [](int x, int y) { return x < 5 || y < 5 || x >= 35 || y >= 25 ? 254 : 255; },
       600, 600},
      {"disc", 61, 61,
       [](int x, int y) { return std::hypot(x - 30, y - 30) <= 28 ? 255 : 0; },
       // The inscribed square is half of the disc's bounding square (56 x 56 / 2).
       1300, 56 * 56},
      {"rounded card", 100, 120,
       [](int x, int y) {
         const int cx = std::clamp(x, 12, 87), cy = std::clamp(y, 12, 107);
         return std::hypot(x - cx, y - cy) <= 12 ? 255 : 0;
       },
       76 * 120, 100 * 120},
      {"ring: the centre shows through", 40, 40, [](int x, int y) { return std::hypot(x - 20, y - 20) < 8 ? 0 : 255; },
       0, 0},
      {"translucent", 40, 40, [](int, int) { return 200; }, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SDL_Surface* s = Shape(c.w, c.h, c.alpha);
    const SDL_Rect r = OpaqueInterior(s);
    const int area = r.w * r.h;
    EXPECT_GE(area, c.minArea);
    EXPECT_LE(area, c.maxArea);
    if (area > 0) {
      EXPECT_GE(r.x, 0);
      EXPECT_GE(r.y, 0);
      EXPECT_LE(r.x + r.w, c.w);
      EXPECT_LE(r.y + r.h, c.h);
      EXPECT_TRUE(AllOpaque(s, r)) << "only opaque pixels may be copied without blending";
    }
    SDL_FreeSurface(s);
  }
}

}  // namespace
