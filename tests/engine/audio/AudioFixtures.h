// Builds small audio files byte by byte for the audio tests: PCM WAV files, Ogg streams
// (Vorbis or Opus identification header, pages with real CRCs) and MPEG-1 Layer III frame
// runs (optionally with an ID3v2 tag and a Xing header).
#pragma once

#include "tests/support/TempDir.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace audiotest {

using Bytes = std::vector<uint8_t>;

// A PCM WAV of `seconds` of silence; `extraChunk` adds an odd-sized LIST chunk before the data.
Bytes Wav(double seconds, int sampleRate = 22050, int channels = 1, int bits = 16, bool extraChunk = false);

struct OggPageFields {
  uint64_t granule;
  uint32_t serial = 0x1234;
  Bytes payload;  // one packet (lacing values are made to fit)
};
Bytes OggPage(const OggPageFields& page, uint32_t sequence);
// An Ogg Vorbis stream whose last page says `seconds` at `sampleRate`; `padding` bytes of
// audio pages lie between the headers and the last page.
Bytes OggVorbis(double seconds, int sampleRate = 44100, size_t padding = 1000);
Bytes OggOpus(double seconds, int preSkip = 312);

// `frames` frames of MPEG-1 Layer III at 128 kb/s, 44.1 kHz, stereo.
Bytes Mp3(int frames, bool id3 = true, bool xing = false);

void WriteFile(const std::filesystem::path& path, const Bytes& bytes);

// A fresh temporary folder, removed when the object goes.
using testsupport::TempDir;

}  // namespace audiotest
