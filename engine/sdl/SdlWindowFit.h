// How the game's canvas sits in a desktop window, and the window size kept across runs. The
// canvas keeps its design aspect: centred in the window's pixels, with bars where the window is
// wider or taller (letterboxed). The size file holds "WIDTH HEIGHT" in window units; anything
// else in it is ignored, so a damaged file only costs the remembered size.
//
//   const engine::PixelRect box = engine::LetterboxRect(1920, 1080, {720, 1280});  // 608x1080 at x 656
#pragma once

#include "engine/core/Math.h"

#include <filesystem>
#include <optional>

namespace engine {

struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
  constexpr bool operator==(const PixelRect&) const = default;
};

struct WindowExtent {
  int w = 0, h = 0;
  constexpr bool operator==(const WindowExtent&) const = default;
};

// The largest rect of the design's aspect inside an output of outW x outH pixels, centred.
PixelRect LetterboxRect(int outW, int outH, Vec2 design);

// The remembered window size: none when the file is missing, unreadable, or holds anything but
// two whole numbers from `smallest` up to 16384.
std::optional<WindowExtent> ReadWindowSize(const std::filesystem::path& file, WindowExtent smallest);
// Keeps the size (making the folder); false (and a log line) when it cannot be written.
bool WriteWindowSize(const std::filesystem::path& file, WindowExtent size);

}  // namespace engine
