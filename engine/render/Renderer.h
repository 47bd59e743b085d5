// The renderer interface: draws a DrawList, saves the last frame as PNG, and answers the
// size of sprites (native size). Backends: NullRenderer (headless) and the SDL2 renderer.
#pragma once

#include "engine/render/DrawList.h"

#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Renderer {
 public:
  virtual ~Renderer() = default;
  // Draws one frame.
  virtual void Draw(const DrawList& list) = 0;
  // Writes the last drawn frame as a PNG; false (and a log line) when it cannot.
  virtual bool SaveScreenshot(const std::string& path) = 0;
  // The pixel size of a sprite, when the backend can load it.
  virtual std::optional<Vec2> SpriteSize(std::string_view sprite) = 0;
  // The drawable size in pixels.
  virtual Vec2 OutputSize() const = 0;
  // False for the null backend (nothing is drawn).
  virtual bool Draws() const = 0;
};

// Headless: keeps the last list for inspection, draws nothing.
class NullRenderer final : public Renderer {
 public:
  explicit NullRenderer(Vec2 size = {720, 1280}) : size_(size) {}
  void Draw(const DrawList& list) override { last_ = list; }
  bool SaveScreenshot(const std::string& path) override;
  std::optional<Vec2> SpriteSize(std::string_view) override { return std::nullopt; }
  Vec2 OutputSize() const override { return size_; }
  bool Draws() const override { return false; }
  const DrawList& LastList() const { return last_; }

 private:
  Vec2 size_;
  DrawList last_;
};

}  // namespace engine
