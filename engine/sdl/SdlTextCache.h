// Rendered text: lays out a DrawText's runs with its font chain (TextLayout), draws every
// piece with SDL2_ttf into one surface with the lines aligned, and keeps the texture keyed by
// content (text, colours, font, size, wrap width, alignment), so that unchanged labels cost
// nothing to draw again. Textures unused for a while are freed. Also finds the size at which
// a text fits a box (shrink to fit).
// Depends on SDL2, SDL2_ttf, SdlFonts and TextLayout.
#pragma once

#include "engine/render/DrawList.h"
#include "engine/sdl/SdlFonts.h"
#include "engine/sdl/TextLayout.h"

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

namespace engine {

// A rendered block of text. The texture is `width` x `height` pixels; the text's own box
// starts `padLeft` pixels in and is `textWidth` wide (glyphs may overhang it). An outlined
// block has `margin` more pixels on every side for its outline (included in the sizes and
// in padLeft): the block's lines start `margin` pixels below the texture's top.
struct TextImage {
  SDL_Texture* texture = nullptr;
  int width = 0, height = 0;
  int padLeft = 0;
  float textWidth = 0;
  int margin = 0;
};

// A text block's size at one pixel size, in pixels.
struct TextBlockSize {
  int lines = 0;
  float width = 0, height = 0;
  bool brokeWord = false;  // a word was broken between characters
  bool overflows = false;  // a number was wider than the wrap width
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
  // The text with its outline in one texture: the text in outlineColor shifted outlinePixels
  // diagonally four ways, the text itself over it (what drawing the four copies and then the
  // text would show), with a margin of outlinePixels. Baked once, kept like the others.
  const TextImage* GetOutlined(const DrawText& text, int pixelSize, float wrapWidth, int outlinePixels,
                               const Color& outlineColor);
  // The block the text makes at a pixel size, wrapped within wrapWidth (<= 0: no wrapping).
  TextBlockSize Measure(const DrawText& text, int pixelSize, float wrapWidth);
  // The largest pixel size from maxSize down to minSize at which the text fits a box of
  // boxWidth x boxHeight pixels: no line wider than the box, more than one line only within
  // its height, no word broken between characters. minSize when none does. Remembered by
  // content and box.
  int FitSize(const DrawText& text, int maxSize, int minSize, float wrapWidth, float boxWidth, float boxHeight);
  // Call once a frame after drawing: frees textures that were not used for a while.
  void EndFrame();
  size_t Size() const { return entries_.size(); }
  size_t Bytes() const { return bytes_; }

 private:
  struct Entry {
    TextImage image;
    uint64_t lastFrame = 0;
  };
  // The block drawn into a new ARGB8888 surface (the caller frees it), with its left pad and
  // its text width.
  SDL_Surface* RenderCanvas(const DrawText& text, int pixelSize, float wrapWidth, const std::optional<Color>& recolor,
                            int& padLeft, float& textWidth);
  std::optional<TextImage> Render(const DrawText& text, int pixelSize, float wrapWidth,
                                  const std::optional<Color>& recolor);
  std::optional<TextImage> RenderOutlined(const DrawText& text, int pixelSize, float wrapWidth, int outlinePixels,
                                          const Color& outlineColor);
  std::string Key(const DrawText& text, int pixelSize, float wrapWidth, const std::optional<Color>& recolor) const;
  // The cached image under key, else the one make() renders, kept under it.
  template <class Make>
  const TextImage* Lookup(std::string key, Make&& make);
  std::optional<TextImage> ToTexture(SDL_Surface* canvas, int padLeft, float textWidth, int margin);

  void Free(std::unordered_map<std::string, Entry>::iterator it);
  // The layout and the vertical metrics shared by the faces it uses.
  struct Block {
    TextLayout layout;
    int ascent = 0, descent = 0, lineSkip = 0;
  };
  std::optional<Block> LayOut(const DrawText& text, int pixelSize, float wrapWidth);

  SDL_Renderer* renderer_;
  SdlFonts& fonts_;
  size_t budget_;
  size_t bytes_ = 0;
  std::unordered_map<std::string, Entry> entries_;
  std::unordered_map<std::string, int> fitSizes_;  // FitSize answers by content and box
  uint64_t frame_ = 0;
};

// A colour as 8-bit channels, clamped and rounded.
SDL_Color ToSdlColor(const Color& c);

}  // namespace engine
