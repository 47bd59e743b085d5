// Rendered text: lays out a DrawText's runs with its font chain (TextLayout), draws every
// piece with SDL2_ttf into one surface with the lines aligned, and keeps the texture keyed by
// content (text, colours, font, size, wrap width, alignment), so that unchanged labels cost
// nothing to draw again. Textures unused for a while are freed.
// Depends on SDL2, SDL2_ttf, SdlFonts and TextLayout.
#pragma once

#include "engine/render/DrawList.h"
#include "engine/sdl/SdlFonts.h"

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

namespace engine {

// A rendered block of text. The texture is `width` x `height` pixels; the text's own box
// starts `padLeft` pixels in and is `textWidth` wide (glyphs may overhang it).
struct TextImage {
  SDL_Texture* texture = nullptr;
  int width = 0, height = 0;
  int padLeft = 0;
  float textWidth = 0;
};

class SdlTextCache {
 public:
  // Textures beyond budgetBytes are freed, least recently used first.
  SdlTextCache(SDL_Renderer* renderer, SdlFonts& fonts, size_t budgetBytes = 8u << 20);
  ~SdlTextCache();
  SdlTextCache(const SdlTextCache&) = delete;
  SdlTextCache& operator=(const SdlTextCache&) = delete;

  // The text at a pixel size, wrapped within wrapWidth pixels (<= 0: no wrapping). With
  // `recolor`, every run is drawn in that colour (outlines). nullptr when nothing draws.
  const TextImage* Get(const DrawText& text, int pixelSize, float wrapWidth, const std::optional<Color>& recolor);
  // Call once a frame after drawing: frees textures that were not used for a while.
  void EndFrame();
  size_t Size() const { return entries_.size(); }
  size_t Bytes() const { return bytes_; }

 private:
  struct Entry {
    TextImage image;
    uint64_t lastFrame = 0;
  };
  std::optional<TextImage> Render(const DrawText& text, int pixelSize, float wrapWidth, const std::optional<Color>& recolor);

  void Free(std::unordered_map<std::string, Entry>::iterator it);

  SDL_Renderer* renderer_;
  SdlFonts& fonts_;
  size_t budget_;
  size_t bytes_ = 0;
  std::unordered_map<std::string, Entry> entries_;
  uint64_t frame_ = 0;
};

// A colour as 8-bit channels, clamped and rounded.
SDL_Color ToSdlColor(const Color& c);

}  // namespace engine
