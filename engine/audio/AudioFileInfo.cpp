// Audio file headers: WAV chunks, Ogg pages, MP3 frame headers.
#include "engine/audio/AudioFileInfo.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <vector>

namespace engine {

namespace {

// Works out an audio file's format, channels, sample rate and length from its headers, without
// decoding sound. ReadAudioFileInfo loads the start of the file, picks a parser by the leading
// tag, and falls back to MP3 when neither RIFF nor OggS is there. The Ogg parser also gets the end
// of the file, since its length comes from a late page; the MP3 parser is told whether a 128-byte
// tag closes the file. The parsers work on byte spans alone, and a failure returns an empty result
// with the reason in `error`. The byte readers do no bounds checks, so callers check first.
uint32_t Le16(const uint8_t* p) { return static_cast<uint32_t>(p[0] | (p[1] << 8)); }
uint32_t Le32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}
uint64_t Le64(const uint8_t* p) { return static_cast<uint64_t>(Le32(p)) | (static_cast<uint64_t>(Le32(p + 4)) << 32); }
uint32_t Be32(const uint8_t* p) {
  return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
         (static_cast<uint32_t>(p[2]) << 8) | static_cast<uint32_t>(p[3]);
}
bool Tag(std::span<const uint8_t> s, size_t at, const char* tag) {
  const size_t n = std::strlen(tag);
  // The length test comes first, so a tag that would run past the end is a plain mismatch and
  // memcmp stays inside the span.
  return at + n <= s.size() && std::memcmp(s.data() + at, tag, n) == 0;
}

// ---- Ogg ------------------------------------------------------------------------------------
constexpr size_t kOggHeader = 27;
// All bits set marks a page on which no packet ends, so it carries no position.
constexpr uint64_t kNoGranule = ~0ull;

struct OggPage {
  uint64_t granule = 0;
  uint32_t serial = 0;
  size_t dataStart = 0;
  size_t dataSize = 0;
};

// A page whose header (and segment table) lies inside `s` at `at`.
bool ReadOggPage(std::span<const uint8_t> s, size_t at, OggPage& page) {
  if (!Tag(s, at, "OggS") || at + kOggHeader > s.size()) return false;
  const uint8_t* p = s.data() + at;
  if (p[4] != 0) return false;  // stream structure version
  const size_t segments = p[26];
  if (at + kOggHeader + segments > s.size()) return false;
  size_t size = 0;
  // The body size is the sum of the segment table's bytes: entries 255, 255 and 10 give 520. The
  // body itself may run past the end of `s`; a caller that reads it must check dataStart +
  // dataSize.
  for (size_t i = 0; i < segments; ++i) size += p[kOggHeader + i];
  page.granule = Le64(p + 6);
  page.serial = Le32(p + 14);
  page.dataStart = at + kOggHeader + segments;
  page.dataSize = size;
  return true;
}

// ---- MP3 ------------------------------------------------------------------------------------
struct Mp3Frame {
  int version = 0;  // 1: MPEG-1, 2: MPEG-2, 25: MPEG-2.5
  int layer = 0;
  int bitrate = 0;  // bits per second
  int sampleRate = 0;
  int channels = 0;
  int samples = 0;  // per frame
  size_t size = 0;  // bytes
};

// Needs four readable bytes at `p`. `f` may be partly filled even when this returns false, so use
// it only after true.
bool ReadMp3Frame(const uint8_t* p, Mp3Frame& f) {
  if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0) return false;
  const int versionBits = (p[1] >> 3) & 3;
  const int layerBits = (p[1] >> 1) & 3;
  const int bitrateIndex = (p[2] >> 4) & 15;
  const int rateIndex = (p[2] >> 2) & 3;
  const int padding = (p[2] >> 1) & 1;
  // Refuses reserved values and the bitrate index that names no fixed rate. It also keeps the
  // table lookups below in range: the rate table has 3 entries, the bitrate rows have 15, and
  // layer bits of 0 would give layer 4.
  if (versionBits == 1 || layerBits == 0 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3) return false;
  f.version = versionBits == 3 ? 1 : (versionBits == 2 ? 2 : 25);
  // The bits count down: 3 is Layer I, 2 is Layer II, 1 is Layer III.
  f.layer = 4 - layerBits;
  static constexpr int kRates[3] = {44100, 48000, 32000};
  // The table holds MPEG-1 rates; MPEG-2 halves them and MPEG-2.5 quarters them, so index 0 gives
  // 44100, 22050 or 11025.
  f.sampleRate = kRates[rateIndex] / (f.version == 1 ? 1 : (f.version == 2 ? 2 : 4));
  static constexpr int kV1[3][15] = {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
                                     {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
                                     {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}};
  static constexpr int kV2[2][15] = {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
                                     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}};
  // MPEG-2 and 2.5 share one row for Layers II and III. For Layer III, index 9 means 128 kbit/s in
  // MPEG-1 but 80 in the later versions.
  const int kbps = f.version == 1 ? kV1[f.layer - 1][bitrateIndex] : kV2[f.layer == 1 ? 0 : 1][bitrateIndex];
  f.bitrate = kbps * 1000;
  // Mode 3 is mono; the other three modes all carry two channels.
  f.channels = ((p[3] >> 6) & 3) == 3 ? 1 : 2;
  if (f.layer == 1) {
    f.samples = 384;
    const int bytes = (12 * f.bitrate / f.sampleRate + padding) * 4;
    f.size = static_cast<size_t>(bytes);
  } else {
    f.samples = (f.layer == 3 && f.version != 1) ? 576 : 1152;
    // Samples / 8 turns bits per second into bytes per frame. MPEG-1 Layer III at 128000 bit/s and
    // 44100 Hz gives 144 * 128000 / 44100 = 417 bytes, or 418 with padding.
    const int bytes = f.samples / 8 * f.bitrate / f.sampleRate + padding;
    f.size = static_cast<size_t>(bytes);
  }
  // A frame must be larger than its own 4-byte header; this also means a step by `size` moves
  // forward.
  return f.size > 4;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// WAV
// ---------------------------------------------------------------------------------------------
std::optional<AudioFileInfo> ParseWav(std::span<const uint8_t> file, uint64_t fileSize, std::string& error) {
  if (!Tag(file, 0, "RIFF") || !Tag(file, 8, "WAVE")) {
    error = "not a RIFF/WAVE file";
    return std::nullopt;
  }
  AudioFileInfo info;
  info.format = AudioFileInfo::Format::Wav;
  uint32_t formatTag = 0, byteRate = 0;
  uint64_t dataBytes = 0, factSamples = 0;
  bool haveFormat = false, haveData = false, haveFact = false;
  // The first chunk follows the 12 bytes of "RIFF", size and "WAVE".
  size_t at = 12;
  while (at + 8 <= file.size()) {
    const uint8_t* chunk = file.data() + at;
    const uint64_t size = Le32(chunk + 4);
    const size_t body = at + 8;
    // Two limits apply: `available` is what the whole file holds after the chunk header, `inHead`
    // what was loaded. Fields may be read only within `inHead`, while the data chunk is measured
    // against the file, because its samples usually run past the head.
    const uint64_t available = fileSize > body ? fileSize - body : 0;
    const uint64_t inHead = file.size() - body;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (size < 16 || inHead < 16) {
        error = "its format chunk is too short";
        return std::nullopt;
      }
      formatTag = Le16(file.data() + body);
      info.channels = static_cast<int>(Le16(file.data() + body + 2));
      info.sampleRate = static_cast<int>(Le32(file.data() + body + 4));
      byteRate = Le32(file.data() + body + 8);
      haveFormat = true;
    } else if (std::memcmp(chunk, "fact", 4) == 0 && size >= 4 && inHead >= 4) {
      factSamples = Le32(file.data() + body);
      haveFact = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      dataBytes = std::min(size, available);  // a truncated file plays what it holds
      haveData = true;
    }
    // A chunk that claims more than the file holds must be the last one, and stopping here keeps
    // `at` from being moved by a bogus size.
    if (size > available) break;
    // A 5-byte chunk moves on by 6. Once `at` leaves the loaded head, the loop ends.
    at = body + static_cast<size_t>(size) + (size & 1);  // chunks are padded to even sizes
  }
  if (!haveFormat || !haveData) {
    error = haveFormat ? "it has no data chunk" : "it has no format chunk";
    return std::nullopt;
  }
  // For these format tags the length is data bytes over byte rate: 352800 bytes at 176400 per
  // second is 2 s. Other formats prefer the fact chunk's sample count, 88200 samples at 44100 Hz
  // also being 2 s, and use the byte rate only when that is not usable.
  const bool plain = formatTag == 1 || formatTag == 3 || formatTag == 0xFFFE;
  if (!plain && haveFact && info.sampleRate > 0) {
    info.length = static_cast<double>(factSamples) / info.sampleRate;
  } else if (byteRate > 0) {
    info.length = static_cast<double>(dataBytes) / byteRate;
  } else {
    error = "its format gives no byte rate";
    return std::nullopt;
  }
  return info;
}

// ---------------------------------------------------------------------------------------------
// Ogg
// ---------------------------------------------------------------------------------------------
std::optional<AudioFileInfo> ParseOgg(std::span<const uint8_t> head, std::span<const uint8_t> tail,
                                      std::string& error) {
  OggPage first;
  // The stream header packet is read from this page, so its whole body must be loaded, not just
  // the page header.
  if (!ReadOggPage(head, 0, first) || first.dataStart + first.dataSize > head.size()) {
    error = "not an Ogg file";
    return std::nullopt;
  }
  AudioFileInfo info;
  const auto packet = head.subspan(first.dataStart, first.dataSize);
  uint64_t preSkip = 0;
  int granuleRate = 0;
  // The Vorbis rate field ends at byte 16, hence the minimum size; byte 0 is the packet type,
  // ahead of the name.
  if (packet.size() >= 16 && packet[0] == 1 && Tag(packet, 1, "vorbis")) {
    info.format = AudioFileInfo::Format::OggVorbis;
    info.channels = packet[11];
    info.sampleRate = static_cast<int>(Le32(packet.data() + 12));
    granuleRate = info.sampleRate;
  } else if (packet.size() >= 19 && Tag(packet, 0, "OpusHead")) {
    info.format = AudioFileInfo::Format::OggOpus;
    info.channels = packet[9];
    // Opus counts these leading samples in its positions although they are not played, so they
    // come off the length below.
    preSkip = Le16(packet.data() + 10);
    info.sampleRate = static_cast<int>(Le32(packet.data() + 12));
    granuleRate = 48000;  // Opus granules always count 48 kHz samples
  } else {
    error = "its Ogg stream is neither Vorbis nor Opus";
    return std::nullopt;
  }
  // Guards the division below. A stored rate too large for int turns negative and is refused along
  // with zero.
  if (granuleRate <= 0) {
    error = "its stream header gives no sample rate";
    return std::nullopt;
  }
  // The last complete page header of the same stream with a granule position.
  for (size_t at = tail.size() >= kOggHeader ? tail.size() - kOggHeader + 1 : 0; at-- > 0;) {
    OggPage page;
    // The search runs backwards one byte at a time, so the first match is the latest position. The
    // serial check skips pages of other streams in the same file and chance "OggS" bytes in the
    // data.
    if (!ReadOggPage(tail, at, page) || page.serial != first.serial || page.granule == kNoGranule) continue;
    // For Opus, a position of 48312 with 312 samples to skip leaves 48000, which is 1 s. A
    // position inside the skipped part gives 0 instead of wrapping round.
    const uint64_t samples = page.granule > preSkip ? page.granule - preSkip : 0;
    info.length = static_cast<double>(samples) / granuleRate;
    return info;
  }
  error = "no page near its end gives a position";
  return std::nullopt;
}

// ---------------------------------------------------------------------------------------------
// MP3
// ---------------------------------------------------------------------------------------------
std::optional<AudioFileInfo> ParseMp3(std::span<const uint8_t> head, uint64_t fileSize, bool hasTrailingTag,
                                      std::string& error) {
  size_t at = 0;
  if (Tag(head, 0, "ID3") && head.size() >= 10) {  // ID3v2 tag: a syncsafe size after a 10-byte header
    // Each size byte carries 7 bits: 0, 0, 2, 1 is 2 * 128 + 1 = 257, so audio is sought from byte
    // 267, or 277 when the flag announces a 10-byte footer.
    const uint32_t size =
        ((head[6] & 0x7F) << 21) | ((head[7] & 0x7F) << 14) | ((head[8] & 0x7F) << 7) | (head[9] & 0x7F);
    at = 10 + size + ((head[5] & 0x10) ? 10 : 0);
  }
  Mp3Frame frame;
  bool found = false;
  // Find two frames in a row, so that a stray sync pattern in junk is not taken for one.
  for (; at + 4 <= head.size(); ++at) {
    if (!ReadMp3Frame(head.data() + at, frame)) continue;
    Mp3Frame next;
    // When the next header would lie beyond the loaded bytes it can't be checked, and the one
    // frame is accepted alone.
    if (at + frame.size + 4 > head.size() || ReadMp3Frame(head.data() + at + frame.size, next)) {
      found = true;
      break;
    }
  }
  if (!found) {
    error = "no MPEG audio frames were found";
    return std::nullopt;
  }
  AudioFileInfo info;
  info.format = AudioFileInfo::Format::Mp3;
  info.sampleRate = frame.sampleRate;
  info.channels = frame.channels;
  // A Xing/Info or VBRI header in the first frame counts the frames.
  const size_t sideInfo = frame.version == 1 ? (frame.channels == 1 ? 17 : 32) : (frame.channels == 1 ? 9 : 17);
  // The header sits after the 4-byte frame header and the side information, so 36 bytes into an
  // MPEG-1 stereo frame.
  const size_t xing = at + 4 + sideInfo;
  uint64_t frames = 0;
  // The low flag bit says that a frame count is present; without it the bytes at +8 hold something
  // else.
  if ((Tag(head, xing, "Xing") || Tag(head, xing, "Info")) && xing + 12 <= head.size() && (head[xing + 7] & 1)) {
    frames = Be32(head.data() + xing + 8);
  } else if (Tag(head, at + 36, "VBRI") && at + 36 + 18 <= head.size()) {
    frames = Be32(head.data() + at + 36 + 14);
  }
  if (frames > 0) {
    // Exact for variable bitrates too: 1000 frames of 1152 samples at 44100 Hz last about 26.12 s.
    info.length = static_cast<double>(frames) * frame.samples / frame.sampleRate;
    return info;
  }
  // Both subtractions are guarded because the values are unsigned and would wrap on a very short
  // file.
  const uint64_t end = fileSize > (hasTrailingTag ? 128u : 0u) ? fileSize - (hasTrailingTag ? 128 : 0) : 0;
  const uint64_t audioBytes = end > at ? end - at : 0;
  // With no frame count, the first frame's bitrate stands for the whole file: 1000000 bytes at
  // 128000 bit/s give 62.5 s. For a variable bitrate this is an estimate.
  info.length = static_cast<double>(audioBytes) * 8.0 / frame.bitrate;
  return info;
}

// ---------------------------------------------------------------------------------------------
// Files
// ---------------------------------------------------------------------------------------------
std::optional<AudioFileInfo> ReadAudioFileInfo(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "it cannot be opened";
    return std::nullopt;
  }
  in.seekg(0, std::ios::end);
  // tellg gives -1 on failure, which is clamped to 0 before the cast to unsigned.
  const auto size = static_cast<uint64_t>(std::max<std::streamoff>(0, in.tellg()));
  in.seekg(0);
  constexpr uint64_t kHead = 256 * 1024;  // tags with cover art can be large
  constexpr uint64_t kTail = 128 * 1024;  // two of the largest Ogg pages
  std::vector<uint8_t> head(static_cast<size_t>(std::min(size, kHead)));
  in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
  // A short read sets the end-of-file flag too and is let through; the unread rest of the buffer
  // stays zero.
  if (!in && !in.eof()) {
    error = "it cannot be read";
    return std::nullopt;
  }
  const std::span<const uint8_t> h(head);
  if (Tag(h, 0, "RIFF")) return ParseWav(h, size, error);  // the chunks before the samples lie in the head
  if (Tag(h, 0, "OggS")) {
    std::vector<uint8_t> tail(static_cast<size_t>(std::min(size, kTail)));
    // A short read above leaves the stream failed, and the seek and read would then do nothing. In
    // a file smaller than kTail, the tail is the whole file.
    in.clear();
    in.seekg(static_cast<std::streamoff>(size - tail.size()));
    in.read(reinterpret_cast<char*>(tail.data()), static_cast<std::streamsize>(tail.size()));
    return ParseOgg(h, tail, error);
  }
  bool trailingTag = false;
  if (size >= 128) {
    char tag[3] = {};
    in.clear();
    in.seekg(static_cast<std::streamoff>(size - 128));
    in.read(tag, 3);
    // The stream is tested first, so a failed read counts as no tag.
    trailingTag = in && std::memcmp(tag, "TAG", 3) == 0;
  }
  auto info = ParseMp3(h, size, trailingTag, error);
  // MP3 is the last format tried, so its failure is reported as a failure of all three.
  if (!info) error = fmt::format("it is not WAV, Ogg or MP3 audio ({})", error);
  return info;
}

}  // namespace engine
