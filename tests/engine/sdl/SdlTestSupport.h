// Helpers for the SDL backend tests: a scratch resources folder with generated sprites, an
// offscreen renderer on the dummy video driver, and screenshots read back as pixels in scene
// space (y up) for colour checks. Screenshots stay under the build folder for viewing.
#pragma once

#include "engine/assets/Assets.h"
#include "engine/render/DrawList.h"
#include "engine/sdl/SdlRenderer.h"
#include "tests/support/TempDir.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace sdltest {

namespace fs = std::filesystem;

struct Rgba {
  int r = 0, g = 0, b = 0, a = 0;
};

// A screenshot read back from its PNG. At() takes scene coordinates: x right, y up.
class Picture {
 public:
  bool Load(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return false;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!s) return false;
    width_ = s->w;
    height_ = s->h;
    pixels_.resize(static_cast<size_t>(width_) * height_);
    for (int y = 0; y < height_; ++y) {
      const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
      for (int x = 0; x < width_; ++x) pixels_[static_cast<size_t>(y) * width_ + x] = row[x];
    }
    SDL_FreeSurface(s);
    return true;
  }
  int Width() const { return width_; }
  int Height() const { return height_; }
  Rgba At(int x, int y) const {
    const uint32_t p = pixels_[static_cast<size_t>(height_ - 1 - y) * width_ + x];
    return {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF), static_cast<int>(p & 0xFF),
            static_cast<int>(p >> 24)};
  }

 private:
  int width_ = 0, height_ = 0;
  std::vector<uint32_t> pixels_;
};

inline ::testing::AssertionResult Near(Rgba got, Rgba want, int tolerance = 6) {
  if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
      std::abs(got.b - want.b) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got (" << got.r << "," << got.g << "," << got.b << ") want (" << want.r
                                       << "," << want.g << "," << want.b << ")";
}

inline engine::DrawImage ImageAt(engine::Rect r, engine::Color color, std::string sprite = {}) {
  engine::DrawImage image;
  image.corners[0] = {r.x, r.y};
  image.corners[1] = {r.x, r.y + r.height};
  image.corners[2] = {r.x + r.width, r.y + r.height};
  image.corners[3] = {r.x + r.width, r.y};
  image.color = color;
  image.sprite = std::move(sprite);
  return image;
}

inline engine::DrawText TextAt(engine::Rect r, std::string text, engine::Color color = engine::Color::White(),
                               float size = 32) {
  engine::DrawText t;
  t.corners[0] = {r.x, r.y};
  t.corners[1] = {r.x, r.y + r.height};
  t.corners[2] = {r.x + r.width, r.y + r.height};
  t.corners[3] = {r.x + r.width, r.y};
  t.runs.push_back({std::move(text), color});
  t.size = size;
  return t;
}

// Writes a PNG of w x h filled with one colour, optionally with a border of another.
inline void WritePng(const fs::path& file, int w, int h, Rgba fill, int borderWidth = 0, Rgba border = {}) {
  fs::create_directories(file.parent_path());
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(s, nullptr);
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < w; ++x) {
      const bool edge = x < borderWidth || y < borderWidth || x >= w - borderWidth || y >= h - borderWidth;
      const Rgba c = edge ? border : fill;
      row[x] = (static_cast<uint32_t>(c.a) << 24) | (c.r << 16) | (c.g << 8) | c.b;
    }
  }
  ASSERT_EQ(IMG_SavePNG(s, file.c_str()), 0) << IMG_GetError();
  SDL_FreeSurface(s);
}

// An offscreen renderer over a scratch resources folder of its own.
class RendererFixture : public ::testing::Test {
 protected:
  static constexpr int kWidth = 360, kHeight = 640;

  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    dir_ = testsupport::MakeTempDir("bingo-sdl-test");
    fs::create_directories(dir_ / "resources");
    previousRoot_ = engine::Assets::Root();
    engine::Assets::SetRoot(dir_ / "resources");
    renderer_ = engine::SdlRenderer::Create({engine::SdlRendererOptions::Mode::Offscreen, {kWidth, kHeight}});
    ASSERT_NE(renderer_, nullptr);
  }
  void TearDown() override {
    renderer_.reset();
    engine::Assets::SetRoot(previousRoot_);
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  fs::path Resources() const { return dir_ / "resources"; }
  static fs::path ShotDir() { return fs::path(BINGO_BINARY_DIR) / "test-screenshots" / "sdl"; }

  engine::DrawList List(engine::Color clear = {0, 0, 0, 1}) const {
    engine::DrawList list;
    list.screenSize = {kWidth, kHeight};
    list.clearColor = clear;
    return list;
  }

  // Draws the list, saves it as name.png under the build folder and reads it back.
  Picture Shoot(const engine::DrawList& list, const std::string& name) {
    renderer_->Draw(list);
    const std::string path = (ShotDir() / (name + ".png")).string();
    EXPECT_TRUE(renderer_->SaveScreenshot(path));
    Picture p;
    EXPECT_TRUE(p.Load(path)) << path;
    return p;
  }

  fs::path dir_;
  fs::path previousRoot_;
  std::unique_ptr<engine::SdlRenderer> renderer_;
};

}  // namespace sdltest
