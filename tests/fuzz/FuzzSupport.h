// Shared set-up of the fuzz targets: a quiet log (only errors reach stderr, no sinks), the
// shipped resources as the asset root, and one stepped-clock application for targets that
// need a scene. Nothing here may hide a crash: every target runs its input through the real
// code path.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace fuzzsupport {

// Once per process: the log level, the asset root and the game's services.
void Init();
// The input as text.
inline std::string_view Text(const uint8_t* data, size_t size) { return {reinterpret_cast<const char*>(data), size}; }

}  // namespace fuzzsupport
