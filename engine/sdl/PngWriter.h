// Screenshots as PNG files, written a row at a time from an ARGB8888 surface (8-bit RGBA,
// each row "Sub"-filtered, deflated quickly): no converted copy of the whole frame, and a
// fraction of the time a general-purpose PNG encoder at its default effort takes.
// Depends on SDL2 and zlib.
#pragma once

#include <SDL.h>

#include <string>

namespace engine {

// What becomes of the surface's alpha: kept, or every pixel written opaque (a frame as a screen
// shows it; blending leaves a drawn frame's own alpha a little under full where translucent
// things lie, which viewers would show as see-through).
enum class PngAlpha { Keep, Opaque };

// Writes the surface (ARGB8888) to path; false with the reason in `error` when it cannot.
[[nodiscard]] bool WritePng(const SDL_Surface* surface, const std::string& path, std::string& error,
                            PngAlpha alpha = PngAlpha::Keep);

}  // namespace engine
