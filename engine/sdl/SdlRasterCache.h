// Rasterised SVG sprites kept on disk, so that a launch reads their pixels instead of
// rasterising them again. An entry is named by the SVG file's contents (a 64-bit hash and the
// length), so an edited file is rasterised anew; it holds a small header and the ARGB8888
// pixels. A missing, short or malformed entry is rasterised and written again; a folder that
// cannot be written only costs the rasterising. Depends on SDL2, SDL2_image.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class SdlRasterCache {
 public:
  explicit SdlRasterCache(std::filesystem::path dir) : dir_(std::move(dir)) {}

  // The SVG file's pixels as a new ARGB8888 surface (the caller frees it), from the entry of
  // its contents or rasterised (and stored); nullptr when the file cannot be read or
  // rasterised (IMG_GetError tells why).
  SDL_Surface* Load(const std::filesystem::path& svgFile);

  // The entry's file name for these contents.
  static std::string EntryName(std::string_view contents);
  const std::filesystem::path& Dir() const { return dir_; }
  // Entries read and rasterisations since construction.
  int Hits() const { return hits_; }
  int Misses() const { return misses_; }

  // Pixels beyond this side are not stored (nor read back).
  static constexpr uint32_t kMaxSide = 8192;

 private:
  SDL_Surface* Read(const std::filesystem::path& entry) const;
  void Write(const std::filesystem::path& entry, const SDL_Surface* argb);

  std::filesystem::path dir_;
  int hits_ = 0;
  int misses_ = 0;
  bool warned_ = false;
};

// The folder for the game's rasterised sprites: $XDG_CACHE_HOME/bingo/sprites, else
// ~/.cache/bingo/sprites; empty when neither is set.
std::filesystem::path DefaultRasterCacheDir();

}  // namespace engine
