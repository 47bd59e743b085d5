// Sprites resampled ahead of time for SDL's software renderer. That renderer copies an
// unscaled, unmodulated texture many times faster than it scales, tints or rasterises one,
// so an upright image is drawn from a copy baked at its exact pixel size with its tint (and
// its nine-slice layout) applied once on the CPU. Copies are kept by sprite, size, borders
// and tint; those unused for a while, or beyond a memory budget, are freed.
//
// A sprite whose size or tint changes from one frame to the next (a scale or fade tween) is
// not baked anew every frame: while it changes, it is drawn from one untinted copy, scaled
// and colour-modulated by SDL, and baked exactly again once it has held still for a few frames.
// Depends on SDL2.
#pragma once

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace engine {

struct BakedImage {
  SDL_Texture* texture = nullptr;
  int width = 0, height = 0;
  // False for the untinted stand-in of a changing sprite: draw it scaled to the requested
  // size with the tint as SDL colour and alpha modulation.
  bool exact = true;
  // A blended copy's fully opaque inner rectangle (empty when it has none worth the split):
  // copied plainly, which SDL's software renderer does several times faster than blending,
  // with the same pixels, while the rest around it is blended.
  SDL_Rect solid{0, 0, 0, 0};
};

class SdlImageBaker {
 public:
  // The default budget holds a level's copies several times over; views opening on top of
  // each other bake more while they animate, and those go least recently used first.
  explicit SdlImageBaker(SDL_Renderer* renderer, size_t budgetBytes = 8u << 20)
      : renderer_(renderer), budget_(budgetBytes) {}
  ~SdlImageBaker();
  SdlImageBaker(const SdlImageBaker&) = delete;
  SdlImageBaker& operator=(const SdlImageBaker&) = delete;

  // The sprite (ARGB8888 pixels) resampled to width x height output pixels and multiplied
  // by tint; with `border` (left, bottom, right, top in output pixels), laid out as a
  // nine-slice whose sprite border is `spriteBorder` pixels. nullptr when it cannot be made.
  // While the sprite's size or tint changes frame by frame, an untinted copy of another size
  // (`exact` false).
  const BakedImage* Get(std::string_view sprite, SDL_Surface* pixels, int width, int height, SDL_Color tint,
                        const float* border = nullptr, const float* spriteBorder = nullptr);
  // Call once a frame after drawing.
  void EndFrame();
  // Off: every request is baked exactly, as for frames drawn far apart (on by default).
  void SetChangeTracking(bool on) { changeTracking_ = on; }
  // Frames a copy may go unused before it is freed (60 by default). Frames drawn far apart,
  // each for a screenshot, keep only what the last one used: 1.
  void SetKeepFrames(uint64_t frames) { keepFrames_ = std::max<uint64_t>(1, frames); }
  // Frees every copy of a sprite that `keep` does not hold (sprite references). For a frame
  // whose draw list is known before drawing: what it cannot use goes before it draws.
  void Retain(const std::unordered_set<std::string_view>& keep);
  size_t Bytes() const { return bytes_; }
  size_t Count() const { return entries_.size(); }

 private:
  struct Entry {
    BakedImage image;
    uint64_t lastFrame = 0;
  };
  // The last request of one sprite, to tell a changing sprite from one that holds still.
  struct Family {
    int width = 0, height = 0;
    SDL_Color tint{};
    uint64_t frame = ~0ull;         // the frame of the last request
    uint64_t changedFrame = ~0ull;  // the last frame whose first request differed from the frame before
    bool firstUse = true;           // the last request was the first of its frame
    std::string neutralKey;         // the untinted copy drawn while it changes
  };
  const BakedImage* Bake(std::string key, SDL_Surface* pixels, int width, int height, SDL_Color tint,
                         const float* border, const float* spriteBorder, std::string_view sprite);
  void EvictOverBudget();

  SDL_Renderer* renderer_;
  size_t budget_;
  size_t bytes_ = 0;
  uint64_t frame_ = 0;
  bool changeTracking_ = true;
  uint64_t keepFrames_ = 60;
  std::unordered_map<std::string, Entry> entries_;
  std::unordered_map<std::string, Family> families_;
};

// The largest fully opaque rectangle found around the centre of an ARGB8888 surface (rows
// added one at a time on the side that keeps it widest); empty when the centre is not opaque.
SDL_Rect OpaqueInterior(const SDL_Surface* s);

// Resamples the source region (sprite pixels, may be fractional) into the destination
// region (whole pixels) of ARGB8888 surfaces, multiplying by tint: bilinear when enlarging,
// averaging the covered texels when shrinking. Colours are filtered premultiplied, so
// transparent texels leave no dark fringe.
void ResampleRegion(const SDL_Surface* src, float sx, float sy, float sw, float sh, SDL_Surface* dst, int dx, int dy,
                    int dw, int dh, SDL_Color tint);

}  // namespace engine
