// Sprite textures by sprite reference. A reference is an asset path under resources/
// ("UI/Common/btn_green" -> UI/Common/btn_green.png, else .svg); an atlas reference
// "Atlas/Name#sprite" is the file Atlas/Name/sprite.png|svg. Each loads once through
// SDL2_image; a missing or unreadable sprite is logged once and then skipped.
// Depends on SDL2, SDL2_image and engine::Assets.
#pragma once

#include "engine/core/Math.h"

#include <SDL.h>

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

struct SpriteTexture {
  SDL_Texture* texture = nullptr;
  Vec2 size;                     // pixels
  SDL_Surface* pixels = nullptr;  // ARGB8888 copy, when the cache keeps pixels
};

class SdlSpriteCache {
 public:
  // With keepPixels, each sprite also keeps its pixels for resampling on the CPU.
  SdlSpriteCache(SDL_Renderer* renderer, bool keepPixels) : renderer_(renderer), keepPixels_(keepPixels) {}
  ~SdlSpriteCache();
  SdlSpriteCache(const SdlSpriteCache&) = delete;
  SdlSpriteCache& operator=(const SdlSpriteCache&) = delete;

  // The texture of a sprite reference, loading it on first use; nullptr when there is none.
  const SpriteTexture* Get(std::string_view sprite);
  // The asset path a sprite reference names ("" when the reference is malformed).
  static std::string AssetPathOf(std::string_view sprite);

 private:
  std::optional<SpriteTexture> Load(std::string_view sprite);

  SDL_Renderer* renderer_;
  bool keepPixels_;
  std::unordered_map<std::string, std::optional<SpriteTexture>> sprites_;
};

}  // namespace engine
