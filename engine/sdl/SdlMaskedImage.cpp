// Masked images for the SDL2 renderer.
#include "engine/sdl/SdlMaskedImage.h"

#include "engine/core/Log.h"
#include "engine/sdl/SdlImageBaker.h"
#include "engine/sdl/SdlTextCache.h"

#include <vector>

namespace engine {

namespace {
// Frames an entry may go unused before it is freed.
constexpr uint64_t kKeepFrames = 120;
}  // namespace

SdlMaskedImages::~SdlMaskedImages() {
  for (auto& [key, e] : entries_) Free(e);
}

// Nulls both pointers, so a half-made entry can be passed in and the next Get sees a missing base
// and rebuilds.
void SdlMaskedImages::Free(Entry& e) {
  if (e.texture) SDL_DestroyTexture(e.texture);
  if (e.base) SDL_FreeSurface(e.base);
  e.texture = nullptr;
  e.base = nullptr;
}

// Works in two layers: the base surface holds the resampled, tinted image, and the texture holds
// that base with the mask applied. A new mask version alone rewrites only the texture. The entry
// keeps ownership of the returned texture, which lasts until a rebuild or EndFrame frees it.
SDL_Texture* SdlMaskedImages::Get(const DrawImage& image, const SDL_Surface* sprite, int width, int height) {
  const AlphaMask* mask = image.mask.get();
  if (!mask || width <= 0 || height <= 0) return nullptr;
  const SDL_Color tint = ToSdlColor(image.color);
  Entry& e = entries_[mask];
  e.lastFrame = frame_;
  // Entries are keyed by mask address, which a new mask may reuse once the old one is gone;
  // comparing the owner catches that.
  const bool rebase = !e.base || e.owner.lock() != image.mask || e.width != width || e.height != height ||
                      e.sprite != sprite || e.tint.r != tint.r || e.tint.g != tint.g || e.tint.b != tint.b ||
                      e.tint.a != tint.a;
  if (rebase) {
    Free(e);
    e.base = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    e.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (!e.base || !e.texture) {
      Log::Errorf("SdlMaskedImages: cannot make a {}x{} masked image: {}", width, height, SDL_GetError());
      Free(e);
      // Leaves no empty entry behind, so the next request starts afresh. The reference e is
      // dangling from here on.
      entries_.erase(mask);
      return nullptr;
    }
    SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
    if (sprite) {
      ResampleRegion(sprite, 0, 0, static_cast<float>(sprite->w), static_cast<float>(sprite->h), e.base, 0, 0, width,
                     height, tint);
    } else {
      // Without a sprite the base is a plain rectangle of the tint colour.
      SDL_FillRect(e.base, nullptr, SDL_MapRGBA(e.base->format, tint.r, tint.g, tint.b, tint.a));
    }
    e.owner = image.mask;
    e.sprite = sprite;
    e.width = width;
    e.height = height;
    e.tint = tint;
    e.version = ~uint64_t{0};
  }
  if (e.version == image.maskVersion && !rebase) return e.texture;

  // The base with its alpha multiplied by 1 - mask (nearest mask pixel; mask rows bottom-up).
  void* out = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(e.texture, nullptr, &out, &pitch) != 0) {
    Log::Errorf("SdlMaskedImages: cannot update a masked image: {}", SDL_GetError());
    // The version is left unchanged, so the next call tries the update again.
    return e.texture;
  }
  // The mask column for each output column, worked out once for all rows. A mask 4 wide drawn 10
  // wide maps x = 5 to column 2 and x = 9 to column 3.
  std::vector<int> column(static_cast<size_t>(width));
  for (int x = 0; x < width; ++x)
    column[static_cast<size_t>(x)] = mask->width > 0 ? std::min(mask->width - 1, x * mask->width / width) : 0;
  for (int y = 0; y < height; ++y) {
    const auto* src = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(e.base->pixels) +
                                                        static_cast<ptrdiff_t>(y) * e.base->pitch);
    auto* dst = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(out) + static_cast<ptrdiff_t>(y) * pitch);
    const int my = mask->height > 0 ? std::min(mask->height - 1, (height - 1 - y) * mask->height / height) : 0;
    const uint8_t* row = mask->values.empty()
                             ? nullptr
                             : mask->values.data() + static_cast<size_t>(my) * static_cast<size_t>(mask->width);
    for (int x = 0; x < width; ++x) {
      const uint32_t p = src[x];
      // A mask value of 255 hides the pixel and 0 leaves it whole; an empty mask hides nothing.
      const uint32_t keep = row ? 255u - row[column[static_cast<size_t>(x)]] : 255u;
      // Adding 127 rounds to nearest: alpha 200 with keep 200 gives 40127 / 255 = 157. The colour
      // bits stay as they are because the alpha is straight, not premultiplied.
      const uint32_t a = ((p >> 24) * keep + 127) / 255;
      dst[x] = (a << 24) | (p & 0x00FFFFFFu);
    }
  }
  SDL_UnlockTexture(e.texture);
  e.version = image.maskVersion;
  return e.texture;
}

void SdlMaskedImages::EndFrame() {
  ++frame_;
  for (auto it = entries_.begin(); it != entries_.end();) {
    // An entry last used in frame 10 goes when frame_ reaches 131, after 120 full frames without
    // use.
    if (frame_ - it->second.lastFrame > kKeepFrames) {
      Free(it->second);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine
