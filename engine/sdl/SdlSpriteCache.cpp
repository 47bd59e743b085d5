// Sprite loading through SDL2_image, one texture per sprite reference.
#include "engine/sdl/SdlSpriteCache.h"

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"

#include <SDL_image.h>

namespace engine {

SdlSpriteCache::~SdlSpriteCache() {
  for (auto& [name, sprite] : sprites_)
    if (sprite) {
      SDL_DestroyTexture(sprite->texture);
      if (sprite->pixels) SDL_FreeSurface(sprite->pixels);
    }
}

std::string SdlSpriteCache::AssetPathOf(std::string_view sprite) {
  const size_t hash = sprite.find('#');
  if (hash == std::string_view::npos) return std::string(sprite);
  const std::string_view atlas = sprite.substr(0, hash), name = sprite.substr(hash + 1);
  if (atlas.empty() || name.empty() || name.find('#') != std::string_view::npos) return {};
  return std::string(atlas) + "/" + std::string(name);
}

const SpriteTexture* SdlSpriteCache::Get(std::string_view sprite) {
  auto it = sprites_.find(std::string(sprite));
  if (it == sprites_.end()) it = sprites_.emplace(std::string(sprite), Load(sprite)).first;
  return it->second ? &*it->second : nullptr;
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
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
  const Vec2 size{static_cast<float>(surface->w), static_cast<float>(surface->h)};
  SDL_Surface* pixels = nullptr;
  if (texture && keepPixels_) pixels = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(surface);
  if (!texture) {
    Log::Errorf("SdlRenderer: cannot make a texture for sprite '{}': {}", sprite, SDL_GetError());
    return std::nullopt;
  }
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  return SpriteTexture{texture, size, pixels};
}

}  // namespace engine
