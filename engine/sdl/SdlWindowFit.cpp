// The canvas in the window, and the window size file.
#include "engine/sdl/SdlWindowFit.h"

#include "engine/core/Log.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

namespace engine {

namespace {
constexpr int kLargestWindow = 16384;
// Two sizes in range fit easily; the cap keeps a huge file from being read whole.
constexpr std::streamsize kMaxFileBytes = 64;
}  // namespace

PixelRect LetterboxRect(int outW, int outH, Vec2 design) {
  // Without a positive output and design there is no aspect to fit, so the whole output is
  // returned, negative sides raised to 0.
  if (outW <= 0 || outH <= 0 || design.x <= 0 || design.y <= 0) return {0, 0, std::max(outW, 0), std::max(outH, 0)};
  const double aspect = static_cast<double>(design.x) / static_cast<double>(design.y);
  int w = outW, h = outH;
  // The side with room to spare shrinks: 720x1600 for a 720x1280 design has aspect 0.5625, 720 is
  // not above 900, so h becomes 1280 and y 160.
  if (static_cast<double>(outW) > static_cast<double>(outH) * aspect)
    w = std::max(1, static_cast<int>(std::lround(static_cast<double>(outH) * aspect)));
  else
    h = std::max(1, static_cast<int>(std::lround(static_cast<double>(outW) / aspect)));
  return {(outW - w) / 2, (outH - h) / 2, w, h};
}

std::optional<WindowExtent> ReadWindowSize(const std::filesystem::path& file, WindowExtent smallest) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::string text(static_cast<size_t>(kMaxFileBytes), '\0');
  in.read(text.data(), kMaxFileBytes);
  // A short file sets the fail state, so only the byte count matters; leftover NULs would read as
  // a third word.
  text.resize(static_cast<size_t>(in.gcount()));
  std::istringstream words(text);
  long long w = 0, h = 0;
  std::string rest;
  // Range checks run on long long, before narrowing to int.
  if (!(words >> w >> h) || (words >> rest) || w < smallest.w || h < smallest.h || w > kLargestWindow ||
      h > kLargestWindow) {
    Log::Warningf("SdlRenderer: the window size in '{}' is not two sizes in range; the default size is used",
                  file.string());
    return std::nullopt;
  }
  return WindowExtent{static_cast<int>(w), static_cast<int>(h)};
}

bool WriteWindowSize(const std::filesystem::path& file, WindowExtent size) {
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << size.w << ' ' << size.h << '\n';
  // Closing flushes, so the check below also catches late write errors, besides a failed open.
  out.close();
  if (!out) {
    Log::Warningf("SdlRenderer: the window size could not be kept in '{}'", file.string());
    return false;
  }
  return true;
}

}  // namespace engine
