// Screenshots written by the PNG writer read back, through SDL2_image, as the very pixels
// they were made from (colour and alpha, or opaque when asked), at any size; and a failure to
// write is reported.
#include "engine/sdl/PngWriter.h"
#include "tests/support/TempDir.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <unistd.h>

using namespace engine;

namespace {

namespace fs = std::filesystem;

// Fills surfaces with varied pixels, writes them with WritePng, loads the files through SDL2_image
// and counts the pixels that differ; a second test passes input that must be refused. Loaded
// images are converted to ARGB8888 first, as the loader picks its own format and packed values
// compare only within one format. Pixels are read here by stepping rows with the pitch, since a
// row may be padded; the surface must have four bytes per pixel and x and y must lie inside it.
uint32_t PixelAt(const SDL_Surface* s, int x, int y) {
  return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch)[x];
}

TEST(PngWriter, WhatIsWrittenReadsBackUnchanged) {
  const testsupport::TempDir folder("bingo-png-test");
  const fs::path& dir = folder.Path();
  struct Case {
    int w, h;
  };
  // The fixed seed gives the same noise on every run, so a failure can be repeated.
  std::mt19937 random(7);
  for (const Case c : {Case{1, 1}, Case{3, 2}, Case{720, 13}, Case{257, 300}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, c.w, c.h, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(s, nullptr);
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x) {
        // Noise, flat runs and gradients, with every kind of alpha.
        const uint32_t noise = random();
        const uint32_t flat = 0xFF2040A0u;
        const uint32_t ramp = (static_cast<uint32_t>(x * 7) & 0xFF) << 24 | (static_cast<uint32_t>(y) & 0xFF) << 8;
        // At x = 41, y = 5, 46 is not a multiple of 3 nor 41 of 5, so the ramp is used: alpha 287
        // & 0xFF = 31 and green 5, making 0x1F000500.
        reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch)[x] =
            (x + y) % 3 == 0 ? noise : (x % 5 == 0 ? flat : ramp);
      }
    const std::string file = (dir / "shot.png").string();
    std::string error;
    ASSERT_TRUE(WritePng(s, file, error)) << error;
    SDL_Surface* loaded = IMG_Load(file.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* back = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    ASSERT_EQ(back->w, c.w);
    ASSERT_EQ(back->h, c.h);
    // Counted rather than checked one by one, so a broken image gives one failure, not up to
    // 77,100.
    int differing = 0;
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x) differing += PixelAt(back, x, y) != PixelAt(s, x, y);
    EXPECT_EQ(differing, 0);
    SDL_FreeSurface(back);

    // Written opaque (as screenshots are), the colours stay and every alpha is full.
    ASSERT_TRUE(WritePng(s, file, error, PngAlpha::Opaque)) << error;
    // The same path was written again, so this reads the opaque image; 0x1F000500 must come back
    // as 0xFF000500.
    loaded = IMG_Load(file.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    back = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    differing = 0;
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x) differing += PixelAt(back, x, y) != (PixelAt(s, x, y) | 0xFF000000u);
    EXPECT_EQ(differing, 0);
    SDL_FreeSurface(back);
    SDL_FreeSurface(s);
  }
  std::error_code ec;
  fs::remove_all(dir, ec);
}

TEST(PngWriter, FailuresAreReported) {
  SDL_Surface* argb = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Surface* rgb = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 24, SDL_PIXELFORMAT_RGB24);
  std::string error;
  EXPECT_FALSE(WritePng(argb, "/nonexistent-folder/shot.png", error));
  EXPECT_FALSE(error.empty());
  error.clear();
  // A 24-bit surface is refused for its format, with a message of its own.
  EXPECT_FALSE(WritePng(rgb, (fs::temp_directory_path() / "bingo-png-rgb.png").string(), error));
  EXPECT_EQ(error, "not an ARGB8888 image");
  EXPECT_FALSE(WritePng(nullptr, "x.png", error));
  SDL_FreeSurface(argb);
  SDL_FreeSurface(rgb);
}

}  // namespace
