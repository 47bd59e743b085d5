// Audio file headers: lengths from WAV chunks, Ogg granule positions and MP3 frames, and
// bad or truncated files that give a reason instead of a length.
#include "engine/audio/AudioFileInfo.h"

#include "AudioFixtures.h"
#include <gtest/gtest.h>

using namespace engine;
using namespace audiotest;

namespace {
std::optional<AudioFileInfo> Wav(const Bytes& b, std::string& error) { return ParseWav(b, b.size(), error); }
std::optional<AudioFileInfo> Ogg(const Bytes& b, std::string& error) { return ParseOgg(b, b, error); }
}  // namespace

TEST(AudioFileInfoTest, WavLengthComesFromItsDataChunk) {
  std::string error;
  // The extra LIST chunk declares 5 bytes but takes 6 with its pad byte, so a parser that ignores
  // padding misses the data chunk. The length is 132300 data bytes over 88200 bytes per second,
  // 1.5 s.
  for (bool extra : {false, true}) {
    const auto info = Wav(audiotest::Wav(1.5, 22050, 2, 16, extra), error);
    ASSERT_TRUE(info) << error;
    EXPECT_DOUBLE_EQ(info->length, 1.5);
    EXPECT_EQ(info->sampleRate, 22050);
    EXPECT_EQ(info->channels, 2);
  }
  const auto eight = Wav(audiotest::Wav(0.25, 8000, 1, 8), error);
  ASSERT_TRUE(eight);
  EXPECT_DOUBLE_EQ(eight->length, 0.25);
}

TEST(AudioFileInfoTest, TruncatedWavPlaysWhatItHolds) {
  Bytes b = audiotest::Wav(1.0, 1000, 1, 16);  // 2000 bytes of samples
  // The header still declares 2000 bytes, but 1000 remain, and the file size passed along is the
  // cut one: 1000 bytes at 2000 bytes per second give 0.5 s.
  b.resize(b.size() - 1000);
  std::string error;
  const auto info = Wav(b, error);
  ASSERT_TRUE(info) << error;
  EXPECT_DOUBLE_EQ(info->length, 0.5);
  // Only the head of a long file is read: the declared size still counts.
  const Bytes whole = audiotest::Wav(3.0, 1000, 1, 16);
  // Holds 44 header bytes and 56 bytes of samples. Passing the full size of 6044 tells the parser
  // that the rest exists in the file, so the declared 6000 bytes count.
  const Bytes head(whole.begin(), whole.begin() + 100);
  const auto fromHead = ParseWav(head, whole.size(), error);
  ASSERT_TRUE(fromHead) << error;
  EXPECT_DOUBLE_EQ(fromHead->length, 3.0);
}

TEST(AudioFileInfoTest, OggLengthComesFromTheLastPage) {
  std::string error;
  const auto vorbis = Ogg(OggVorbis(2.5, 44100), error);
  ASSERT_TRUE(vorbis) << error;
  EXPECT_EQ(vorbis->format, AudioFileInfo::Format::OggVorbis);
  EXPECT_DOUBLE_EQ(vorbis->length, 2.5);
  EXPECT_EQ(vorbis->sampleRate, 44100);
  EXPECT_EQ(vorbis->channels, 2);

  // The last granule is 60000 + 312 = 60312; less the 312 skipped samples and divided by 48000,
  // that is 1.25 s.
  const auto opus = Ogg(OggOpus(1.25), error);
  ASSERT_TRUE(opus) << error;
  EXPECT_EQ(opus->format, AudioFileInfo::Format::OggOpus);
  EXPECT_DOUBLE_EQ(opus->length, 1.25) << "48 kHz granules less the pre-skip";

  // Only the tail is searched; a stray page of another stream and a cut-off header at the
  // very end are passed over.
  Bytes mixed = OggVorbis(3.0, 22050, 5000);
  // Taken for the last page, this one would give 999999 / 22050, about 45 s; its serial differs
  // from the stream's 0x1234.
  const Bytes other = OggPage({999999, 0x9999, Bytes(20, 0)}, 7);
  mixed.insert(mixed.end(), other.begin(), other.end());
  mixed.insert(mixed.end(), {'O', 'g', 'g', 'S', 0, 0, 1});
  // These 400 bytes start inside the 5000-byte payload of the second page, so the parser has to
  // find the next page start by searching.
  const Bytes tail(mixed.end() - 400, mixed.end());
  const auto fromTail = ParseOgg(mixed, tail, error);
  ASSERT_TRUE(fromTail) << error;
  EXPECT_DOUBLE_EQ(fromTail->length, 3.0);
}

struct BadFile {
  const char* name;
  Bytes bytes;
  const char* error;
};

class AudioBadFileTest : public ::testing::TestWithParam<BadFile> {};

// The first byte picks the parser. Input under four bytes, or with another start, goes to the MP3
// one, which is how the empty case is covered. The expected text need only be part of the message.
TEST_P(AudioBadFileTest, GivesAReasonAndNoLength) {
  const BadFile& c = GetParam();
  std::string error;
  std::optional<AudioFileInfo> info;
  if (c.bytes.size() >= 4 && c.bytes[0] == 'R')
    info = Wav(c.bytes, error);
  else if (c.bytes.size() >= 4 && c.bytes[0] == 'O')
    info = Ogg(c.bytes, error);
  else
    info = ParseMp3(c.bytes, c.bytes.size(), false, error);
  EXPECT_FALSE(info) << c.name;
  EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
}

namespace {
Bytes Cut(Bytes b, size_t size) {
  b.resize(size);
  return b;
}
Bytes WavWithoutData() {
  Bytes b = audiotest::Wav(0.1);
  b.resize(36);  // RIFF header and the format chunk only
  return b;
}
Bytes OggNotAudio() {
  return OggPage({0, 1, Bytes{'F', 'L', 'A', 'C', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}, 0);
}
Bytes OggOnlyHeader() {
  Bytes v = OggVorbis(1.0);
  // Bytes 28 to 57 of the built stream are the identification packet, after a 27-byte page header
  // and one lacing byte. It is wrapped in a page whose granule is all ones, meaning no position,
  // so the codec is recognised but no length follows.
  return OggPage({~0ull, 0x1234, Bytes(v.begin() + 28, v.begin() + 58)}, 0);
}
}  // namespace

INSTANTIATE_TEST_SUITE_P(
    Files, AudioBadFileTest,
    ::testing::Values(
        BadFile{"riff but not wave", Bytes{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'A', 'V', 'I', ' '}, "not a RIFF/WAVE"},
        BadFile{"wav cut inside its format chunk", Cut(audiotest::Wav(0.1), 24), "format chunk is too short"},
        BadFile{"wav without data", WavWithoutData(), "no data chunk"},
        BadFile{"ogg cut in its first page", Cut(OggVorbis(1), 30), "not an Ogg file"},
        BadFile{"ogg of another codec", OggNotAudio(), "neither Vorbis nor Opus"},
        BadFile{"ogg without a position", OggOnlyHeader(), "gives a position"},
        BadFile{"noise", Bytes(3000, 0x42), "no MPEG audio frames"}, BadFile{"empty", Bytes{}, "no MPEG audio frames"}),
    [](const auto& param) {
      std::string n = param.param.name;
      // GoogleTest accepts only letters, digits and underscores here, so "riff but not wave"
      // becomes riff_but_not_wave. Two cases must not end up with the same name.
      for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

TEST(AudioFileInfoTest, Mp3LengthFromXingHeaderOrBitRate) {
  std::string error;
  // The file holds 101 frames: the first carries the count of 100 and is not part of the length.
  const Bytes xing = Mp3(100, true, true);
  const auto exact = ParseMp3(xing, xing.size(), false, error);
  ASSERT_TRUE(exact) << error;
  EXPECT_DOUBLE_EQ(exact->length, 100 * 1152.0 / 44100);
  EXPECT_EQ(exact->sampleRate, 44100);

  // Without a count, the length has to come from 184320 bytes of frames at 16000 bytes per second.
  // Counting the 310-byte ID3 tag as well would add about 0.019 s and break the 0.01 tolerance.
  const Bytes cbr = Mp3(441, true, false);  // 441 frames: 11.52 s
  const auto estimate = ParseMp3(cbr, cbr.size(), false, error);
  ASSERT_TRUE(estimate) << error;
  EXPECT_NEAR(estimate->length, 441 * 1152.0 / 44100, 0.01);
  EXPECT_EQ(estimate->channels, 2);
}

TEST(AudioFileInfoTest, FilesAreReadByContent) {
  TempDir dir;
  WriteFile(dir.Path() / "a.wav", audiotest::Wav(0.75, 8000));
  WriteFile(dir.Path() / "b.ogg", OggVorbis(1.5));
  WriteFile(dir.Path() / "c.mp3", Mp3(50, false, true));
  WriteFile(dir.Path() / "d.ogg", audiotest::Wav(0.2));  // misnamed, still a WAV
  std::string error;
  EXPECT_DOUBLE_EQ(ReadAudioFileInfo(dir.Path() / "a.wav", error)->length, 0.75);
  EXPECT_DOUBLE_EQ(ReadAudioFileInfo(dir.Path() / "b.ogg", error)->length, 1.5);
  EXPECT_DOUBLE_EQ(ReadAudioFileInfo(dir.Path() / "c.mp3", error)->length, 50 * 1152.0 / 44100);
  EXPECT_DOUBLE_EQ(ReadAudioFileInfo(dir.Path() / "d.ogg", error)->length, 0.2);
  EXPECT_FALSE(ReadAudioFileInfo(dir.Path() / "missing.wav", error));
  EXPECT_NE(error.find("cannot be opened"), std::string::npos);
}

// The parse results are ignored, since either outcome is acceptable; a bad read shows as a crash
// or a sanitizer report, not as a failed expectation.
TEST(AudioFileInfoTest, CutAndCorruptedFilesNeverReadOutOfBounds) {
  // Every prefix of each kind of file, and each with bytes overwritten, under the sanitizers.
  const std::vector<Bytes> files = {audiotest::Wav(0.01, 8000, 1, 16, true), OggVorbis(0.5, 8000, 10), OggOpus(0.2),
                                    Mp3(3, true, true)};
  std::string error;
  for (const Bytes& whole : files) {
    for (size_t n = 0; n <= whole.size(); n += (n < 200 ? 1 : 37)) {
      // The WAV and MP3 calls below get the full file size with the cut bytes, so a parser that
      // took that size for the buffer's would read past the end.
      Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n));
      (void)ParseWav(cut, whole.size(), error);
      (void)ParseOgg(cut, cut, error);
      (void)ParseMp3(cut, whole.size(), true, error);
      for (size_t at = 0; at < cut.size(); at += 7) {
        Bytes bad = cut;
        // Inverts every bit of one byte in a fresh copy: 0x00 becomes 0xFF, which turns a small
        // size field into a huge one when it hits the high byte.
        bad[at] = static_cast<uint8_t>(0xFF - bad[at]);
        (void)ParseWav(bad, bad.size(), error);
        (void)ParseOgg(bad, bad, error);
        (void)ParseMp3(bad, bad.size(), false, error);
      }
    }
  }
  SUCCEED();
}
