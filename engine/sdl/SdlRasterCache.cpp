// Reading and writing the rasterised sprites' entries.
#include "engine/sdl/SdlRasterCache.h"

#include "engine/core/Log.h"

#include <SDL_image.h>
#include <fmt/format.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace engine {

namespace {

// Read treats an entry that starts with anything else as a miss, and Load then writes it anew. A
// change of the entry layout needs a new value here, or old entries of matching size would still
// be accepted.
constexpr std::array<char, 4> kMagic{'B', 'R', 'C', '1'};
// The sides are 32-bit values at offsets 4 and 8, in the machine's own byte order like the pixels
// after them.
constexpr size_t kHeaderBytes = 12;  // magic, width, height

// 64-bit FNV-1a. Entry names must come out the same at every launch, which std::hash does not
// promise. Bytes are taken as unsigned, since sign extension would change the hash.
uint64_t Fnv1a(std::string_view bytes) {
  uint64_t h = 0xcbf29ce484222325ull;
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 0x100000001b3ull;
  }
  return h;
}

// The loaded image as a new ARGB8888 surface (the argument is freed), or nullptr.
SDL_Surface* AsArgb(SDL_Surface* surface) {
  // Null passes through, so IMG_Load's result can be handed in unchecked.
  if (!surface || surface->format->format == SDL_PIXELFORMAT_ARGB8888) return surface;
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(surface);
  return argb;
}

}  // namespace

std::string SdlRasterCache::EntryName(std::string_view contents) {
  return fmt::format("{:016x}-{}.argb", Fnv1a(contents), contents.size());
}

SDL_Surface* SdlRasterCache::Load(const std::filesystem::path& svgFile) {
  std::ifstream in(svgFile, std::ios::binary);
  // Counts as neither hit nor miss.
  if (!in) return AsArgb(IMG_Load(svgFile.c_str()));  // it reports what is wrong with the file
  const std::string contents{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const std::filesystem::path entry = dir_ / EntryName(contents);
  if (SDL_Surface* cached = Read(entry)) {
    ++hits_;
    return cached;
  }
  ++misses_;
  SDL_Surface* argb = AsArgb(IMG_Load(svgFile.c_str()));
  // A failed write does not matter to the caller, who gets the pixels either way.
  if (argb) Write(entry, argb);
  return argb;
}

SDL_Surface* SdlRasterCache::Read(const std::filesystem::path& entry) const {
  std::ifstream in(entry, std::ios::binary);
  if (!in) return nullptr;
  std::array<char, kHeaderBytes> header{};
  if (!in.read(header.data(), header.size())) return nullptr;
  if (std::memcmp(header.data(), kMagic.data(), kMagic.size()) != 0) return nullptr;
  uint32_t w = 0, h = 0;
  std::memcpy(&w, header.data() + 4, 4);
  std::memcpy(&h, header.data() + 8, 4);
  // Checked before the sides are used to size anything, which also keeps them within int.
  if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide) return nullptr;
  std::error_code ec;
  const auto size = std::filesystem::file_size(entry, ec);
  // The length must match exactly: a 100 x 50 entry is 12 + 20000 = 20012 bytes. This turns away
  // cut-off files before a surface is made.
  if (ec || size != kHeaderBytes + static_cast<uint64_t>(w) * h * 4) return nullptr;
  SDL_Surface* s =
      SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(w), static_cast<int>(h), 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return nullptr;
  // Row by row, because the surface's pitch may be wider than the w * 4 bytes stored.
  for (uint32_t y = 0; y < h; ++y) {
    char* row = static_cast<char*>(s->pixels) + static_cast<size_t>(y) * static_cast<size_t>(s->pitch);
    if (!in.read(row, static_cast<std::streamsize>(w) * 4)) {
      SDL_FreeSurface(s);
      return nullptr;
    }
  }
  return s;
}

void SdlRasterCache::Write(const std::filesystem::path& entry, const SDL_Surface* argb) {
  const auto w = static_cast<uint32_t>(argb->w), h = static_cast<uint32_t>(argb->h);
  if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide || SDL_MUSTLOCK(argb)) return;
  std::error_code ec;
  // An error here is not looked at: if the folder is missing, opening the part file fails and is
  // handled below.
  std::filesystem::create_directories(dir_, ec);
  // Written aside and moved into place, so that a reader never meets half an entry.
  const std::filesystem::path part = entry.string() + fmt::format(".{}.part", getpid());
  bool ok = false;
  {
    // The inner scope closes the stream before the file is renamed or removed.
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    std::array<char, kHeaderBytes> header{};
    std::memcpy(header.data(), kMagic.data(), kMagic.size());
    std::memcpy(header.data() + 4, &w, 4);
    std::memcpy(header.data() + 8, &h, 4);
    out.write(header.data(), header.size());
    for (uint32_t y = 0; y < h && out; ++y)
      out.write(static_cast<const char*>(argb->pixels) + static_cast<size_t>(y) * static_cast<size_t>(argb->pitch),
                static_cast<std::streamsize>(w) * 4);
    // Flushed before the check, so that a full disk shows up now and not unnoticed at closing.
    ok = static_cast<bool>(out.flush());
  }
  if (ok) std::filesystem::rename(part, entry, ec);
  if (!ok || ec) {
    std::filesystem::remove(part, ec);
    // Warned once per cache, as each further sprite would likely fail the same way.
    if (!warned_) Log::Warningf("SdlRenderer: cannot keep rasterised sprites in {}", dir_.string());
    warned_ = true;
  }
}

std::filesystem::path DefaultRasterCacheDir() {
  // A relative or empty value is passed over, as if unset.
  if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg == '/')
    return std::filesystem::path(xdg) / "bingo" / "sprites";
  if (const char* home = std::getenv("HOME"); home && *home == '/')
    return std::filesystem::path(home) / ".cache" / "bingo" / "sprites";
  // With an empty folder SdlRenderer::Init makes no raster cache.
  return {};
}

}  // namespace engine
