// Sprite loading through SDL2_image, one texture per sprite reference.
#include "engine/sdl/SdlSpriteCache.h"

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/sdl/SdlImageBaker.h"

#include <SDL_image.h>

namespace engine {

SdlSpriteCache::~SdlSpriteCache() {
  // The textures belong to renderer_, so this cache must be destroyed before the renderer is.
  for (auto& [name, slot] : sprites_)
    if (slot.sprite) Free(*slot.sprite);
}

// Releases what Load and TextureOf made. When pixels was built over the loaded surface's memory,
// freeing it leaves that memory alone, and freeing pixelOwner afterwards releases it; both calls
// are needed. The cleared pointers make a second call do nothing.
void SdlSpriteCache::Free(SpriteTexture& sprite) {
  if (sprite.texture) SDL_DestroyTexture(sprite.texture);
  if (sprite.pixels) SDL_FreeSurface(sprite.pixels);
  if (sprite.pixelOwner) SDL_FreeSurface(sprite.pixelOwner);
  sprite.texture = nullptr;
  sprite.pixels = nullptr;
  sprite.pixelOwner = nullptr;
}

// "Atlas/Name#icon" becomes "Atlas/Name/icon", and a reference without '#' is returned unchanged.
// "#icon", "Atlas#" and "a#b#c" give an empty path, which Load reports as malformed.
std::string SdlSpriteCache::AssetPathOf(std::string_view sprite) {
  const size_t hash = sprite.find('#');
  if (hash == std::string_view::npos) return std::string(sprite);
  const std::string_view atlas = sprite.substr(0, hash), name = sprite.substr(hash + 1);
  if (atlas.empty() || name.empty() || name.find('#') != std::string_view::npos) return {};
  return std::string(atlas) + "/" + std::string(name);
}

size_t SdlSpriteCache::BytesOf(const SpriteTexture& sprite) {
  // A 100x50 sprite holding both pixels and a texture counts 40000 bytes. pixelOwner is left out
  // because it shares the memory of pixels.
  const size_t pixels = static_cast<size_t>(sprite.size.x) * static_cast<size_t>(sprite.size.y) * 4;
  return (sprite.pixels ? pixels : 0) + (sprite.texture ? pixels : 0);
}

const SpriteTexture* SdlSpriteCache::Get(std::string_view sprite) {
  auto it = sprites_.find(std::string(sprite));
  if (it == sprites_.end()) {
    // A failed load is stored too, as a slot without a sprite, so later calls return nullptr
    // without trying the file again.
    it = sprites_.emplace(std::string(sprite), Slot{Load(sprite), frame_}).first;
    if (it->second.sprite) {
      // Size looks in sizes_ first. Dropping the entry sends it back through Get, which also marks
      // the sprite as used.
      sizes_.erase(it->first);
      it->second.bytes = BytesOf(*it->second.sprite);
      bytes_ += it->second.bytes;
    }
  }
  it->second.lastFrame = frame_;
  // The pointer leads into a map node, so it survives later insertions but not the freeing of this
  // sprite.
  return it->second.sprite ? &*it->second.sprite : nullptr;
}

std::optional<Vec2> SdlSpriteCache::Size(std::string_view sprite) {
  // Answers for freed sprites from the recorded size, so that asking for a size does not load the
  // file again.
  if (auto known = sizes_.find(std::string(sprite)); known != sizes_.end()) return known->second;
  const SpriteTexture* s = Get(sprite);
  if (!s) return std::nullopt;
  return s->size;
}

void SdlSpriteCache::EndFrame() {
  // Runs before frame_ advances, so that frame_ still names the frame just drawn when sprites are
  // compared with it.
  EvictOverBudget();
  ++frame_;
  if (keepFrames_ == 0) return;
  // With keepFrames_ at 1, a sprite last drawn in frame 5 stays when that frame ends (6 - 5 = 1)
  // and goes when the next one ends (7 - 5 = 2).
  FreeWhere([this](const std::string&, const Slot& slot) { return frame_ - slot.lastFrame > keepFrames_; });
}

void SdlSpriteCache::EvictOverBudget() {
  // Each pass scans the whole map for the oldest loaded sprite and frees that one. If even the
  // oldest is recent, the loop stops with the budget still exceeded: at frame 10, a sprite from
  // frame 8 can go, one from 9 cannot.
  while (bytes_ > budget_) {
    auto oldest = sprites_.end();
    for (auto it = sprites_.begin(); it != sprites_.end(); ++it)
      if (it->second.sprite && (oldest == sprites_.end() || it->second.lastFrame < oldest->second.lastFrame))
        oldest = it;
    // What this frame or the one before drew stays: freeing it would load it again at once.
    if (oldest == sprites_.end() || oldest->second.lastFrame + 1 >= frame_) break;
    // Must come before Free and erase, which destroy both the sprite and the key.
    sizes_[oldest->first] = oldest->second.sprite->size;
    bytes_ -= oldest->second.bytes;
    Free(*oldest->second.sprite);
    sprites_.erase(oldest);
  }
}

void SdlSpriteCache::Retain(const std::unordered_set<std::string_view>& keep) {
  FreeWhere([&](const std::string& name, const Slot&) { return !keep.contains(name); });
}

// Shared by EndFrame and Retain. It keeps sizes_ and bytes_ in step with each sprite freed, and
// takes the next iterator from erase because the erased one is no longer valid.
template <class Pred>
void SdlSpriteCache::FreeWhere(Pred unwanted) {
  for (auto it = sprites_.begin(); it != sprites_.end();) {
    // Sprites that failed to load stay, so that they are reported once.
    if (it->second.sprite && unwanted(it->first, it->second)) {
      sizes_[it->first] = it->second.sprite->size;
      bytes_ -= it->second.bytes;
      Free(*it->second.sprite);
      it = sprites_.erase(it);
    } else {
      ++it;
    }
  }
}

std::optional<SpriteTexture> SdlSpriteCache::Load(std::string_view sprite) {
  const std::string path = AssetPathOf(sprite);
  if (path.empty()) {
    Log::Errorf("SdlRenderer: malformed sprite reference '{}'", sprite);
    return std::nullopt;
  }
  const auto file = Assets::Resolve(path, {".png", ".svg"});
  if (!file) {
    if (Assets::IsSafePath(path)) Log::Errorf("SdlRenderer: no sprite '{}' (looked for {}.png and .svg)", sprite, path);
    return std::nullopt;
  }
  SDL_Surface* surface = IMG_Load(file->c_str());
  if (!surface) {
    Log::Errorf("SdlRenderer: cannot load sprite '{}' from {}: {}", sprite, file->string(), IMG_GetError());
    return std::nullopt;
  }
  const Vec2 size{static_cast<float>(surface->w), static_cast<float>(surface->h)};
  if (keepPixels_) {
    SDL_Surface* owner = nullptr;
    SDL_Surface* pixels = nullptr;
    if (surface->format->format == SDL_PIXELFORMAT_ARGB8888) {
      // The loaded surface itself becomes the kept one, so it must not be freed below.
      pixels = surface;
    } else if (surface->format->format == SDL_PIXELFORMAT_ABGR8888 && !SDL_MUSTLOCK(surface)) {
      // Rasterised SVGs come as RGBA bytes: swap red and blue where they are, rather than
      // holding a second full-size copy while converting.
      for (int y = 0; y < surface->h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < surface->w; ++x) {
          const uint32_t p = row[x];
          // Alpha and green stay in place: 0xFF332211 becomes 0xFF112233.
          row[x] = (p & 0xFF00FF00u) | ((p & 0xFFu) << 16) | ((p >> 16) & 0xFFu);
        }
      }
      // Makes only a new surface header over the same memory, so the loaded surface has to live as
      // long as pixels does.
      pixels = SDL_CreateRGBSurfaceWithFormatFrom(surface->pixels, surface->w, surface->h, 32, surface->pitch,
                                                  SDL_PIXELFORMAT_ARGB8888);
      if (pixels) owner = surface;
    } else {
      pixels = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    }
    // Frees the loaded surface unless it is the kept one or owns its memory. This also covers a
    // failed header, where both pointers are null.
    if (pixels != surface && owner != surface) SDL_FreeSurface(surface);
    if (!pixels) {
      Log::Errorf("SdlRenderer: cannot convert sprite '{}': {}", sprite, SDL_GetError());
      return std::nullopt;
    }
    bool opaque = true;
    for (int y = 0; y < pixels->h && opaque; ++y) {
      const auto* row =
          reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(pixels->pixels) + y * pixels->pitch);
      for (int x = 0; x < pixels->w && opaque; ++x) opaque = (row[x] >> 24) == 0xFF;
    }
    SDL_Rect solid{0, 0, 0, 0};
    // Sprites under 1024 pixels (32x32) are not searched. An inside smaller than a quarter of the
    // sprite is dropped: for 64x64, anything below 1024 pixels.
    if (!opaque && pixels->w * pixels->h >= 1024) {
      solid = OpaqueInterior(pixels);
      if (solid.w * solid.h * 4 < pixels->w * pixels->h) solid = {0, 0, 0, 0};
    }
    // No texture yet; TextureOf makes it if something asks for one.
    return SpriteTexture{nullptr, size, pixels, opaque, solid, owner};
  }
  SDL_Texture* texture = MakeTexture(surface, sprite);
  SDL_FreeSurface(surface);
  if (!texture) return std::nullopt;
  return SpriteTexture{texture, size, nullptr, false, {0, 0, 0, 0}, nullptr};
}

SDL_Texture* SdlSpriteCache::TextureOf(const SpriteTexture& sprite) {
  if (!sprite.texture && sprite.pixels) {
    sprite.texture = MakeTexture(sprite.pixels, "");
    if (sprite.texture) {
      // The texture doubles what the sprite holds.
      const size_t more = static_cast<size_t>(sprite.size.x) * static_cast<size_t>(sprite.size.y) * 4;
      // The slot is found by address, so the sprite must be the one Get returned; the bytes of a
      // copy would not be counted.
      for (auto& [name, slot] : sprites_)
        if (slot.sprite && &*slot.sprite == &sprite) {
          slot.bytes += more;
          bytes_ += more;
          break;
        }
    }
  }
  return sprite.texture;
}

// The surface stays the caller's: Load frees it afterwards, while TextureOf keeps it as the
// sprite's pixels.
SDL_Texture* SdlSpriteCache::MakeTexture(SDL_Surface* surface, std::string_view sprite) {
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
  if (!texture) {
    Log::Errorf("SdlRenderer: cannot make a texture for sprite '{}': {}", sprite, SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  return texture;
}

}  // namespace engine
