// Images drawn through an alpha mask (DrawImage::mask) by the SDL2 renderer: the sprite is
// resampled once to its output size and tint, then its alpha is multiplied by 1 - mask (the
// mask stretched over it) into a streaming texture, redone only when the mask's version,
// the size or the tint changes. Entries unused for a while are freed. Works on every SDL
// renderer (no custom blend modes needed). Depends on SDL2 and the sprite baker's resampler.
#pragma once

#include "engine/render/DrawList.h"

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace engine {

class SdlMaskedImages {
 public:
  explicit SdlMaskedImages(SDL_Renderer* renderer) : renderer_(renderer) {}
  ~SdlMaskedImages();
  SdlMaskedImages(const SdlMaskedImages&) = delete;
  SdlMaskedImages& operator=(const SdlMaskedImages&) = delete;

  // The image's texture at width x height output pixels: `sprite` (ARGB8888 pixels; null for
  // a solid colour) tinted by the image's colour, shown where its mask is not white.
  // nullptr when it cannot be made.
  SDL_Texture* Get(const DrawImage& image, const SDL_Surface* sprite, int width, int height);
  // Call once a frame after drawing.
  void EndFrame();
  size_t Count() const { return entries_.size(); }

 private:
  struct Entry {
    SDL_Surface* base = nullptr;  // resampled and tinted, before the mask
    SDL_Texture* texture = nullptr;
    std::weak_ptr<const AlphaMask> owner;  // tells a new mask at a reused address apart
    const SDL_Surface* sprite = nullptr;
    int width = 0, height = 0;
    SDL_Color tint{};
    uint64_t version = ~uint64_t{0};
    uint64_t lastFrame = 0;
  };
  static void Free(Entry& e);

  SDL_Renderer* renderer_;
  uint64_t frame_ = 0;
  std::unordered_map<const AlphaMask*, Entry> entries_;
};

}  // namespace engine
