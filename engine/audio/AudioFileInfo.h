// Reads what a headless player needs from an audio file without decoding it: its format,
// sample rate, channels and length in seconds. WAV from its chunks, Ogg (Vorbis, Opus) from
// the last page's granule position, MP3 from its Xing/VBRI header or, for constant bit
// rates, its size. Bad or truncated files give nothing and a reason, never a crash.
#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace engine {

// The file extensions audio clips are looked up with, in order.
inline const std::initializer_list<std::string_view> kAudioExtensions = {".ogg", ".wav", ".mp3"};

struct AudioFileInfo {
  enum class Format { Wav, OggVorbis, OggOpus, Mp3 };
  Format format = Format::Wav;
  double length = 0;  // seconds
  int sampleRate = 0;
  int channels = 0;
};

// Each parser reads the file's first bytes (`head`: all chunk and tag headers before the
// samples); Ogg also its last bytes (a few pages), MP3 and WAV its size.
[[nodiscard]] std::optional<AudioFileInfo> ParseWav(std::span<const uint8_t> head, uint64_t fileSize,
                                                    std::string& error);
[[nodiscard]] std::optional<AudioFileInfo> ParseOgg(std::span<const uint8_t> head, std::span<const uint8_t> tail,
                                                    std::string& error);
[[nodiscard]] std::optional<AudioFileInfo> ParseMp3(std::span<const uint8_t> head, uint64_t fileSize,
                                                    bool hasTrailingTag, std::string& error);

// Reads the file and picks the parser by content (not by extension).
[[nodiscard]] std::optional<AudioFileInfo> ReadAudioFileInfo(const std::filesystem::path& file, std::string& error);

}  // namespace engine
