// The sprite cache's byte budget: beyond it, the sprites drawn least recently are freed at the
// end of a frame (never one drawn in that frame or the one before) and load again when drawn.
#include "engine/assets/Assets.h"
#include "engine/sdl/SdlSpriteCache.h"
#include "tests/support/TempDir.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace engine;

namespace {

constexpr int kSide = 32;
constexpr size_t kSpriteBytes = kSide * kSide * 4;  // the kept pixels of one sprite

// Each test builds its own cache as a local, so the cache is gone before TearDown destroys the
// renderer it was given.
class SdlSpriteCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testsupport::MakeTempDir("bingo-sprite-cache");
    for (const char* name : {"a", "b", "c", "d"}) {
      SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_ARGB8888);
      ASSERT_NE(s, nullptr);
      SDL_FillRect(s, nullptr, 0x80FF0000u);
      ASSERT_EQ(IMG_SavePNG(s, (dir_ / (std::string(name) + ".png")).c_str()), 0);
      SDL_FreeSurface(s);
    }
    // Assets has one root for the whole process, so the old one is kept here and put back in
    // TearDown; otherwise later tests would look in a deleted folder.
    previousRoot_ = Assets::Root();
    Assets::SetRoot(dir_);
    target_ = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer_ = SDL_CreateSoftwareRenderer(target_);
    ASSERT_NE(renderer_, nullptr);
  }
  void TearDown() override {
    // The software renderer draws into target_, so it must go before the surface. The null checks
    // matter because TearDown also runs after a failed assertion in SetUp.
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (target_) SDL_FreeSurface(target_);
    Assets::SetRoot(previousRoot_);
    std::filesystem::remove_all(dir_);
  }

  std::filesystem::path dir_, previousRoot_;
  SDL_Surface* target_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
};

TEST_F(SdlSpriteCacheTest, SpritesBeyondTheBudgetGoLeastRecentlyDrawnFirstAndLoadAgain) {
  // Room for two sprites, 8192 bytes. Get marks a sprite as drawn in the current frame and
  // EndFrame closes that frame, so the order of these calls decides what is freed.
  SdlSpriteCache cache(renderer_, true, 2 * kSpriteBytes);
  ASSERT_NE(cache.Get("a"), nullptr);
  ASSERT_NE(cache.Get("b"), nullptr);
  cache.EndFrame();
  ASSERT_NE(cache.Get("c"), nullptr);
  cache.Get("b");
  cache.EndFrame();
  EXPECT_EQ(cache.Count(), 3u) << "a was drawn in the frame before: it stays, over the budget";
  EXPECT_EQ(cache.Bytes(), 3 * kSpriteBytes);

  // At the end of this third frame a was last drawn in frame 1, b in frame 2 and c in frame 3.
  // Only a is old enough to go, and freeing it brings 12288 bytes back to the budget.
  cache.Get("c");
  cache.EndFrame();
  EXPECT_EQ(cache.Count(), 2u) << "a, drawn longest ago, goes";
  EXPECT_EQ(cache.Bytes(), 2 * kSpriteBytes);
  EXPECT_EQ(cache.Size("a")->x, kSide) << "its size is still known";
  EXPECT_EQ(cache.Count(), 2u) << "without loading it";

  const SpriteTexture* again = cache.Get("a");
  ASSERT_NE(again, nullptr) << "drawn again, it loads again";
  EXPECT_EQ(again->size.x, kSide);
  // Loading may pass the budget in mid-frame, since sprites are freed only in EndFrame.
  EXPECT_EQ(cache.Bytes(), 3 * kSpriteBytes);
}

TEST_F(SdlSpriteCacheTest, WhatOneFrameDrawsStaysEvenBeyondTheBudgetAndTexturesCount) {
  SdlSpriteCache cache(renderer_, true, kSpriteBytes);
  for (const char* name : {"a", "b", "c", "d"}) ASSERT_NE(cache.Get(name), nullptr);
  cache.EndFrame();
  EXPECT_EQ(cache.Count(), 4u);
  for (const char* name : {"a", "b", "c", "d"}) cache.Get(name);
  cache.EndFrame();
  EXPECT_EQ(cache.Count(), 4u) << "every sprite is in use";

  ASSERT_NE(cache.TextureOf(*cache.Get("d")), nullptr);
  EXPECT_EQ(cache.Bytes(), 5 * kSpriteBytes) << "the texture made from the pixels doubles what d holds";
  // Here a, b and c were drawn in the frame before, so they survive this call and go at the next
  // one.
  cache.EndFrame();
  cache.Get("d");
  cache.EndFrame();
  EXPECT_EQ(cache.Count(), 1u) << "only d, drawn last, is left";
  EXPECT_EQ(cache.Bytes(), 2 * kSpriteBytes) << "over the budget, but in use";
}

}  // namespace
