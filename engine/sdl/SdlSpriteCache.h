// Sprite textures by sprite reference. A reference is an asset path under resources/
// ("UI/Common/btn_green" -> UI/Common/btn_green.png, else .svg); an atlas reference
// "Atlas/Name#sprite" is the file Atlas/Name/sprite.png|svg. Each loads once through
// SDL2_image; a missing or unreadable sprite is logged once and then skipped. A cache that
// keeps pixels (SDL's software renderer, which draws most sprites from baked copies) makes a
// sprite's texture only when something draws the sprite itself, so that a sprite is held once.
// The sprites held are bounded by bytes: beyond the budget, those drawn least recently (never
// one drawn in this frame or the one before) are freed at the end of a frame and loaded again
// when drawn again. Depends on SDL2, SDL2_image and engine::Assets.
#pragma once

#include "engine/core/Math.h"

#include <SDL.h>

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace engine {

struct SpriteTexture {
  // Made on first use when the cache keeps pixels (SdlSpriteCache::TextureOf).
  mutable SDL_Texture* texture = nullptr;
  Vec2 size;                          // pixels
  SDL_Surface* pixels = nullptr;      // ARGB8888 copy, when the cache keeps pixels
  bool opaque = false;                // kept pixels without a transparent one
  SDL_Rect solid{0, 0, 0, 0};         // kept pixels: their opaque inside, when worth copying apart
  SDL_Surface* pixelOwner = nullptr;  // the loaded surface `pixels` shares its memory with, if any
};

class SdlSpriteCache {
 public:
  // With keepPixels, each sprite also keeps its pixels for resampling on the CPU.
  static constexpr size_t kDefaultBudgetBytes = 24u << 20;
  SdlSpriteCache(SDL_Renderer* renderer, bool keepPixels, size_t budgetBytes = kDefaultBudgetBytes)
      : renderer_(renderer), keepPixels_(keepPixels), budget_(budgetBytes) {}
  ~SdlSpriteCache();
  SdlSpriteCache(const SdlSpriteCache&) = delete;
  SdlSpriteCache& operator=(const SdlSpriteCache&) = delete;

  // The texture of a sprite reference, loading it on first use; nullptr when there is none.
  const SpriteTexture* Get(std::string_view sprite);
  // The sprite's size in pixels, without loading it again once it has been loaded.
  std::optional<Vec2> Size(std::string_view sprite);
  // Call once a frame after drawing: frees the sprites that have gone unused too long.
  void EndFrame();
  // Frames a sprite may go unused before it is freed (loaded again when drawn again); 0, the
  // default, keeps every sprite. Frames drawn far apart, each for a screenshot: 1.
  void SetKeepFrames(uint64_t frames) { keepFrames_ = frames; }
  // Frees every sprite that `keep` does not hold (sprite references), as EndFrame would.
  void Retain(const std::unordered_set<std::string_view>& keep);
  size_t Count() const { return sprites_.size(); }
  // Bytes of the pixels and textures held (four a pixel each).
  size_t Bytes() const { return bytes_; }
  // The sprite's texture, made from its pixels on first use; nullptr when it cannot be made.
  SDL_Texture* TextureOf(const SpriteTexture& sprite);
  // The asset path a sprite reference names ("" when the reference is malformed).
  static std::string AssetPathOf(std::string_view sprite);

 private:
  std::optional<SpriteTexture> Load(std::string_view sprite);
  SDL_Texture* MakeTexture(SDL_Surface* surface, std::string_view sprite);

  SDL_Renderer* renderer_;
  bool keepPixels_;
  void Free(SpriteTexture& sprite);
  template <class Pred>
  void FreeWhere(Pred unwanted);

  struct Slot {
    std::optional<SpriteTexture> sprite;
    uint64_t lastFrame = 0;
    size_t bytes = 0;  // counted in bytes_
  };
  static size_t BytesOf(const SpriteTexture& sprite);
  // Frees the least recently drawn sprites while more than the budget is held.
  void EvictOverBudget();
  std::unordered_map<std::string, Slot> sprites_;
  std::unordered_map<std::string, Vec2> sizes_;  // of the sprites freed
  uint64_t frame_ = 0;
  uint64_t keepFrames_ = 0;
  size_t budget_;
  size_t bytes_ = 0;
};

}  // namespace engine
