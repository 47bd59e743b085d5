// Sprites resampled ahead of time for SDL's software renderer. That renderer copies an
// unscaled, unmodulated texture many times faster than it scales, tints or rasterises one,
// so an upright image is drawn from a copy baked at its exact pixel size with its tint (and
// its nine-slice layout) applied once on the CPU. Copies are kept by sprite, size, borders
// and tint; those unused for a while, or beyond a memory budget, are freed.
// Depends on SDL2.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

struct BakedImage {
  SDL_Texture* texture = nullptr;
  int width = 0, height = 0;
};

class SdlImageBaker {
 public:
  explicit SdlImageBaker(SDL_Renderer* renderer, size_t budgetBytes = 32u << 20)
      : renderer_(renderer), budget_(budgetBytes) {}
  ~SdlImageBaker();
  SdlImageBaker(const SdlImageBaker&) = delete;
  SdlImageBaker& operator=(const SdlImageBaker&) = delete;

  // The sprite (ARGB8888 pixels) resampled to width x height output pixels and multiplied
  // by tint; with `border` (left, bottom, right, top in output pixels), laid out as a
  // nine-slice whose sprite border is `spriteBorder` pixels. nullptr when it cannot be made.
  const BakedImage* Get(std::string_view sprite, SDL_Surface* pixels, int width, int height, SDL_Color tint,
                        const float* border = nullptr, const float* spriteBorder = nullptr);
  // Call once a frame after drawing.
  void EndFrame();
  size_t Bytes() const { return bytes_; }
  size_t Count() const { return entries_.size(); }

 private:
  struct Entry {
    BakedImage image;
    uint64_t lastFrame = 0;
  };
  void EvictOverBudget();

  SDL_Renderer* renderer_;
  size_t budget_;
  size_t bytes_ = 0;
  uint64_t frame_ = 0;
  std::unordered_map<std::string, Entry> entries_;
};

// Resamples the source region (sprite pixels, may be fractional) into the destination
// region (whole pixels) of ARGB8888 surfaces, multiplying by tint: bilinear when enlarging,
// averaging the covered texels when shrinking. Colours are filtered premultiplied, so
// transparent texels leave no dark fringe.
void ResampleRegion(const SDL_Surface* src, float sx, float sy, float sw, float sh, SDL_Surface* dst, int dx, int dy,
                    int dw, int dh, SDL_Color tint);

}  // namespace engine
