// The baker's search for the opaque inside of a copy, which is then copied without blending,
// and how it tells a sprite that changes size frame by frame from one that holds still.
#include "engine/sdl/SdlImageBaker.h"

#include <SDL.h>
#include <gtest/gtest.h>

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
      {"translucent frame", 40, 30, [](int x, int y) { return x < 5 || y < 5 || x >= 35 || y >= 25 ? 254 : 255; }, 600,
       600},
      {"disc", 61, 61, [](int x, int y) { return std::hypot(x - 30, y - 30) <= 28 ? 255 : 0; },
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

// A sprite's first frame is baked exactly (it has no frame before to differ from); a size
// that changes from frame to frame is drawn from one stand-in; once the size holds still for a
// while, it is baked exactly again.
TEST(SdlImageBaker, ChangingSizesUseAStandInUntilTheyHoldStill) {
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
  ASSERT_NE(renderer, nullptr);
  SDL_Surface* sprite = Shape(20, 20, [](int, int) { return 255; });
  {
    SdlImageBaker baker(renderer);
    const SDL_Color white{255, 255, 255, 255};
    const BakedImage* first = baker.Get("ball", sprite, 30, 30, white);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->exact) << "the first frame";
    baker.EndFrame();
    int size = 30;
    for (int frame = 0; frame < 5; ++frame) {
      ++size;
      const BakedImage* growing = baker.Get("ball", sprite, size, size, white);
      ASSERT_NE(growing, nullptr);
      EXPECT_FALSE(growing->exact) << "growing, frame " << frame;
      baker.EndFrame();
    }
    bool exactAgain = false;
    for (int frame = 0; frame < 12 && !exactAgain; ++frame) {
      exactAgain = baker.Get("ball", sprite, size, size, white)->exact;
      baker.EndFrame();
    }
    EXPECT_TRUE(exactAgain) << "baked exactly once it holds still";
  }
  SDL_FreeSurface(sprite);
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(target);
}

}  // namespace
