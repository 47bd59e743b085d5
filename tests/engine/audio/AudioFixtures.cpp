// Byte-level audio file builders for the tests.
#include "AudioFixtures.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <system_error>

namespace audiotest {

namespace {
// Assembles small WAV, Ogg and MP3 files in memory, with headers correct enough for a reader to
// work out their length. The helpers append integers low byte first, as WAV and Ogg need, while
// the big-endian MP3 fields are written by hand. Sizes and checksums that depend on the finished
// bytes are first written as zero and patched afterwards. The Ogg builders share one routine that
// lays out the pages, and WriteFile puts a result on disk.
void Put16(Bytes& b, uint32_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(Bytes& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
void Put64(Bytes& b, uint64_t v) {
  Put32(b, static_cast<uint32_t>(v));
  Put32(b, static_cast<uint32_t>(v >> 32));
}
// Copies the characters without the terminating zero, since the tags in these formats have a fixed
// width.
void PutText(Bytes& b, const char* s) { b.insert(b.end(), s, s + std::strlen(s)); }

// Works from the high bit down, starts at zero and applies no final inversion, so the common
// reflected CRC-32 gives other values and cannot replace it.
uint32_t OggCrc(const Bytes& data) {
  uint32_t crc = 0;
  for (uint8_t byte : data) {
    crc ^= static_cast<uint32_t>(byte) << 24;
    for (int i = 0; i < 8; ++i) crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
  }
  return crc;
}
}  // namespace

Bytes Wav(double seconds, int sampleRate, int channels, int bits, bool extraChunk) {
  const uint32_t blockAlign = static_cast<uint32_t>(channels * bits / 8);
  // Half a second at 22050 Hz, mono, 16 bits: 11025 frames of 2 bytes, so 22050 data bytes.
  const uint32_t frames = static_cast<uint32_t>(std::lround(seconds * sampleRate));
  const uint32_t dataSize = frames * blockAlign;
  Bytes b;
  PutText(b, "RIFF");
  Put32(b, 0);  // patched below
  PutText(b, "WAVE");
  PutText(b, "fmt ");
  Put32(b, 16);
  Put16(b, 1);
  Put16(b, static_cast<uint32_t>(channels));
  Put32(b, static_cast<uint32_t>(sampleRate));
  Put32(b, static_cast<uint32_t>(sampleRate) * blockAlign);
  Put16(b, blockAlign);
  Put16(b, static_cast<uint32_t>(bits));
  if (extraChunk) {
    PutText(b, "LIST");
    // The size leaves out the pad byte. RIFF chunks begin at even offsets, so a reader that skips
    // only 5 bytes would miss the data chunk.
    Put32(b, 5);
    PutText(b, "INFOx");
    b.push_back(0);  // pad byte of the odd-sized chunk
  }
  PutText(b, "data");
  Put32(b, dataSize);
  b.resize(b.size() + dataSize, 0);
  // The RIFF size does not count its own tag and size field, which are the first 8 bytes.
  const uint32_t riff = static_cast<uint32_t>(b.size() - 8);
  std::memcpy(b.data() + 4, &riff, 4);  // little-endian hosts only, as the tests run
  return b;
}

Bytes OggPage(const OggPageFields& page, uint32_t sequence) {
  Bytes b;
  PutText(b, "OggS");
  b.push_back(0);  // version
  // The value 2 marks the first page of a logical stream.
  b.push_back(sequence == 0 ? 2 : 0);
  Put64(b, page.granule);
  Put32(b, page.serial);
  Put32(b, sequence);
  Put32(b, 0);  // CRC, patched below
  std::vector<uint8_t> lacing;
  size_t left = page.payload.size();
  // A value of 255 means the packet goes on, so the last one must be smaller. 300 bytes give 255,
  // 45; exactly 510 give 255, 255, 0.
  while (left >= 255) {
    lacing.push_back(255);
    left -= 255;
  }
  lacing.push_back(static_cast<uint8_t>(left));
  // The count is a single byte, which limits the payload of a page to 65024 bytes.
  b.push_back(static_cast<uint8_t>(lacing.size()));
  b.insert(b.end(), lacing.begin(), lacing.end());
  b.insert(b.end(), page.payload.begin(), page.payload.end());
  // The checksum covers the whole page with its own field still zero, so it is computed before the
  // patch. That field starts at byte 22: 4 + 1 + 1 + 8 + 4 + 4.
  const uint32_t crc = OggCrc(b);
  for (int i = 0; i < 4; ++i) b[22 + static_cast<size_t>(i)] = static_cast<uint8_t>(crc >> (8 * i));
  return b;
}

namespace {
Bytes Stream(const Bytes& idHeader, uint64_t lastGranule, size_t padding, uint32_t serial = 0x1234) {
  Bytes out;
  auto append = [&](const Bytes& page) { out.insert(out.end(), page.begin(), page.end()); };
  append(OggPage({0, serial, idHeader}, 0));
  Bytes audio(padding, 0x55);
  append(OggPage({lastGranule / 2, serial, audio}, 1));
  // Placed just before the last page, so a reader that searches from the end and takes this
  // granule as a position gets a wrong length.
  append(OggPage({~0ull, serial, Bytes(40, 0x11)}, 2));  // a page where no packet ends
  append(OggPage({lastGranule, serial, Bytes(50, 0x22)}, 3));
  return out;
}
}  // namespace

Bytes OggVorbis(double seconds, int sampleRate, size_t padding) {
  Bytes id;
  id.push_back(1);
  PutText(id, "vorbis");
  Put32(id, 0);
  id.push_back(2);
  Put32(id, static_cast<uint32_t>(sampleRate));
  Put32(id, 0);
  Put32(id, 128000);
  Put32(id, 0);
  id.push_back(0xB8);
  id.push_back(1);
  // The Vorbis granule counts samples at the stream's own rate: 2 s at 44100 Hz gives 88200.
  return Stream(id, static_cast<uint64_t>(std::llround(seconds * sampleRate)), padding);
}

Bytes OggOpus(double seconds, int preSkip) {
  Bytes id;
  PutText(id, "OpusHead");
  id.push_back(1);
  id.push_back(2);
  Put16(id, static_cast<uint32_t>(preSkip));
  Put32(id, 44100);  // the input rate: informative only
  Put16(id, 0);
  id.push_back(0);
  // Opus granules run at 48 kHz whatever the input rate, and include the samples to skip: 1 s with
  // 312 skipped ends at 48312.
  return Stream(id, static_cast<uint64_t>(std::llround(seconds * 48000)) + static_cast<uint64_t>(preSkip), 300);
}

Bytes Mp3(int frames, bool id3, bool xing) {
  Bytes b;
  if (id3) {
    PutText(b, "ID3");
    b.push_back(3);
    b.push_back(0);
    b.push_back(0);             // flags
    const uint32_t size = 300;  // syncsafe
    // Seven bits per byte, high part first: 300 becomes 0, 0, 2, 44. The size excludes the 10
    // header bytes.
    b.push_back(static_cast<uint8_t>((size >> 21) & 0x7F));
    b.push_back(static_cast<uint8_t>((size >> 14) & 0x7F));
    b.push_back(static_cast<uint8_t>((size >> 7) & 0x7F));
    b.push_back(static_cast<uint8_t>(size & 0x7F));
    b.resize(b.size() + size, 0);
  }
  // 128 kb/s at 44.1 kHz: 417 bytes, one in 49-ish padded; keep the running remainder exact.
  long long remainder = 0;
  // The Xing frame comes on top of the requested frames, and the count stored in it leaves it out.
  for (int i = 0; i < frames + (xing ? 1 : 0); ++i) {
    // The first frame gets 417 bytes and leaves 42300 over; that carries into the second, which
    // gets 418 and leaves 40500.
    remainder += 144LL * 128000;
    const long long bytes = remainder / 44100;
    remainder -= bytes * 44100;
    const bool pad = bytes == 418;
    const size_t start = b.size();
    b.push_back(0xFF);
    b.push_back(0xFB);                                     // MPEG-1, Layer III, no CRC
    // The padding bit has to agree with the real size, because a reader finds the next frame from
    // the header alone.
    b.push_back(static_cast<uint8_t>(0x90 | (pad << 1)));  // 128 kb/s, 44.1 kHz
    b.push_back(0x00);                                     // stereo
    b.resize(start + static_cast<size_t>(bytes), 0);
    if (xing && i == 0) {
      // The tag follows the 4 header bytes and the 32 bytes of side information of an MPEG-1
      // stereo frame.
      const size_t at = start + 4 + 32;
      std::memcpy(b.data() + at, "Xing", 4);
      b[at + 7] = 1;  // frame count present
      const uint32_t n = static_cast<uint32_t>(frames);
      b[at + 8] = static_cast<uint8_t>(n >> 24);
      b[at + 9] = static_cast<uint8_t>(n >> 16);
      b[at + 10] = static_cast<uint8_t>(n >> 8);
      b[at + 11] = static_cast<uint8_t>(n);
    }
  }
  return b;
}

void WriteFile(const std::filesystem::path& path, const Bytes& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace audiotest
