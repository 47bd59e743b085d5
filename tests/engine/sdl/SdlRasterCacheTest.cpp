// The rasterised sprites kept on disk: a second load reads the entry with the same pixels, an
// edited file gets an entry of its own, a damaged entry is rasterised and written again, and a
// folder that cannot be written still gives the pixels.
#include "engine/sdl/SdlRasterCache.h"
#include "tests/support/TempDir.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Only the left 4 of the 8 columns are filled, so pixel 0 of a row has the colour and pixel 7 is
// clear.
std::string Svg(const char* fill) {
  return std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="6">)") +
         R"(<rect x="0" y="0" width="4" height="6" fill=")" + fill + R"("/></svg>)";
}

// Goes row by row because the pitch is in bytes and may include padding after the last pixel; the
// copy leaves it out, so two loads can be compared directly.
std::vector<uint32_t> Pixels(SDL_Surface* s) {
  std::vector<uint32_t> out;
  for (int y = 0; y < s->h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
    out.insert(out.end(), row, row + s->w);
  }
  return out;
}

class SdlRasterCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testsupport::MakeTempDir("bingo-raster-cache");
    svg_ = dir_ / "art" / "shape.svg";
    fs::create_directories(svg_.parent_path());
    WriteSvg("#ff0000");
  }
  void TearDown() override { fs::remove_all(dir_); }
  void WriteSvg(const char* fill) { std::ofstream(svg_, std::ios::trunc) << Svg(fill); }
  // The entry's name is worked out from the SVG's text, not its path, so the tests can find the
  // entry without asking the cache.
  fs::path Entry(const char* fill) const { return dir_ / "cache" / SdlRasterCache::EntryName(Svg(fill)); }

  // Loads through `cache`, checks the surface and returns its pixels.
  std::vector<uint32_t> Load(SdlRasterCache& cache) {
    SDL_Surface* s = cache.Load(svg_);
    EXPECT_NE(s, nullptr) << SDL_GetError();
    if (!s) return {};
    EXPECT_EQ(s->format->format, SDL_PIXELFORMAT_ARGB8888);
    EXPECT_EQ(s->w, 8);
    EXPECT_EQ(s->h, 6);
    std::vector<uint32_t> p = Pixels(s);
    // The caller owns the loaded surface; its pixels were copied out above, so it can go.
    SDL_FreeSurface(s);
    return p;
  }

  fs::path dir_, svg_;
};

TEST_F(SdlRasterCacheTest, ASecondLoadReadsTheEntryAndAnEditedFileGetsItsOwn) {
  SdlRasterCache cache(dir_ / "cache");
  const std::vector<uint32_t> red = Load(cache);
  ASSERT_EQ(red.size(), 48u);
  EXPECT_EQ(red[0] & 0x00FFFFFFu, 0xFF0000u) << "the left half is red";
  EXPECT_EQ(red[7] >> 24, 0u) << "the right half is clear";
  EXPECT_TRUE(fs::exists(Entry("#ff0000")));
  EXPECT_EQ(cache.Misses(), 1);

  EXPECT_EQ(Load(cache), red);
  // A new object has counts of its own, starting at zero, so its one hit can only come from the
  // disk.
  SdlRasterCache again(dir_ / "cache");  // the next launch
  EXPECT_EQ(Load(again), red);
  EXPECT_EQ(again.Hits(), 1);
  EXPECT_EQ(again.Misses(), 0);

  // Same path and same length of text; only the contents tell the two versions apart.
  WriteSvg("#0000ff");
  const std::vector<uint32_t> blue = Load(again);
  ASSERT_FALSE(blue.empty());
  EXPECT_EQ(blue[0] & 0x00FFFFFFu, 0x0000FFu) << "the edited file, not the old entry";
  EXPECT_EQ(again.Misses(), 1);
  EXPECT_TRUE(fs::exists(Entry("#0000ff")));
}

TEST_F(SdlRasterCacheTest, DamagedEntriesAreRasterisedAndWrittenAgain) {
  const std::vector<uint32_t> red = [&] {
    SdlRasterCache first(dir_ / "cache");
    return Load(first);
  }();
  const fs::path entry = Entry("#ff0000");
  const auto whole = fs::file_size(entry);
  struct Damage {
    const char* what;
    std::string bytes;  // the entry's new contents
  };
  // As long as a good entry, so a check of the length alone would accept it.
  std::string wrongMagic(whole, '\0');
  std::memcpy(wrongMagic.data(), "XXXX", 4);
  std::string hugeSide = [&] {
    std::ifstream in(entry, std::ios::binary);
    std::string s{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The width follows the four magic bytes. At 4 bytes a pixel, a row this wide takes 2^32
    // bytes, which wraps to 0 in 32 bits, so the side must be checked before sizes are computed
    // from it.
    const uint32_t side = 1u << 30;
    std::memcpy(s.data() + 4, &side, 4);
    return s;
  }();
  // The header-only entry is given its length of 12 because the text contains zero bytes; it
  // promises 8 x 6 pixels and has none.
  const Damage cases[] = {
      {"empty", ""},
      {"header only", std::string("BRC1\x08\0\0\0\x06\0\0\0", 12)},
      {"wrong magic", wrongMagic},
      {"a side too large", hugeSide},
  };
  for (const Damage& d : cases) {
    std::ofstream(entry, std::ios::binary | std::ios::trunc) << d.bytes;
    // A new cache for each case, so a single miss shows that the damaged entry was refused.
    SdlRasterCache cache(dir_ / "cache");
    EXPECT_EQ(Load(cache), red) << d.what;
    EXPECT_EQ(cache.Misses(), 1) << d.what;
    EXPECT_EQ(fs::file_size(entry), whole) << d.what << ": written again";
  }
}

TEST_F(SdlRasterCacheTest, AFolderThatCannotBeWrittenStillGivesThePixels) {
  // A plain file in the folder's place makes creating it fail whatever rights the user has.
  std::ofstream(dir_ / "blocked") << "a file where the folder would go";
  SdlRasterCache cache(dir_ / "blocked" / "cache");
  EXPECT_EQ(Load(cache).size(), 48u);
  EXPECT_EQ(Load(cache).size(), 48u);
  // With nothing kept on disk, the second load rasterises again too.
  EXPECT_EQ(cache.Misses(), 2);
  SdlRasterCache missing(dir_ / "cache");
  EXPECT_EQ(missing.Load(dir_ / "art" / "none.svg"), nullptr);
}

}  // namespace
