// The shipped sprites: every SVG under resources/ loads through SDL2_image (nanosvg) with a
// size and visible pixels, stays inside what that loader draws, and every sprite the game
// refers to by name is present. Depends on SDL2_image and the resources folder.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

fs::path ResourcesDir() { return fs::path(BINGO_SOURCE_DIR) / "resources"; }

std::vector<fs::path> SvgFiles() {
  std::vector<fs::path> files;
  for (const auto& e : fs::recursive_directory_iterator(ResourcesDir()))
    if (e.is_regular_file() && e.path().extension() == ".svg") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  return files;
}

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string Rel(const fs::path& file) { return fs::relative(file, ResourcesDir()).generic_string(); }

// The file a sprite reference names: "Atlas/X#name" is Atlas/X/name, a plain path is itself.
std::string SpriteFileOf(std::string ref) {
  if (const auto hash = ref.find('#'); hash != std::string::npos) ref[hash] = '/';
  for (const char* ext : {".png", ".svg"})
    if (fs::exists(ResourcesDir() / (ref + ext))) return ref + ext;
  return {};
}

class SpriteAssetsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(0), 0) << SDL_GetError();
  }
  static void TearDownTestSuite() { SDL_Quit(); }

  // Loads a sprite file as 32-bit ARGB; null when SDL2_image refuses it.
  static SDL_Surface* Load(const fs::path& file) {
    SDL_Surface* raw = IMG_Load(file.c_str());
    if (!raw) return nullptr;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    return argb;
  }

  static double OpaqueShare(SDL_Surface* s) {
    long opaque = 0;
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
      const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
      for (int x = 0; x < s->w; ++x)
        if ((row[x] >> 24) > 32) ++opaque;
    }
    SDL_UnlockSurface(s);
    return double(opaque) / (double(s->w) * s->h);
  }
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Loading
// ---------------------------------------------------------------------------------------------
TEST_F(SpriteAssetsTest, EverySvgLoadsWithASizeAndVisiblePixels) {
  const auto files = SvgFiles();
  ASSERT_FALSE(files.empty()) << "no SVG under " << ResourcesDir();
  for (const auto& file : files) {
    SCOPED_TRACE(Rel(file));
    SDL_Surface* s = Load(file);
    ASSERT_NE(s, nullptr) << IMG_GetError();
    EXPECT_GT(s->w, 0);
    EXPECT_GT(s->h, 0);
    // nanosvg skips what it cannot draw without an error; a sprite that comes out (almost)
    // empty has lost its shapes.
    EXPECT_GT(OpaqueShare(s), 0.01);
    SDL_FreeSurface(s);
  }
}

TEST_F(SpriteAssetsTest, BackgroundsFillThePortraitReferenceScreen) {
  for (const char* ref : {"Atlas/Background#bg_main", "Atlas/Background#bg_level"}) {
    SCOPED_TRACE(ref);
    const std::string file = SpriteFileOf(ref);
    ASSERT_FALSE(file.empty());
    SDL_Surface* s = Load(ResourcesDir() / file);
    ASSERT_NE(s, nullptr) << IMG_GetError();
    EXPECT_EQ(s->w, 720);
    EXPECT_EQ(s->h, 1280);
    EXPECT_GT(OpaqueShare(s), 0.999) << "a background must cover the whole screen";
    SDL_FreeSurface(s);
  }
}

// ---------------------------------------------------------------------------------------------
// What the loader draws
// ---------------------------------------------------------------------------------------------
TEST_F(SpriteAssetsTest, SvgUsesOnlyFeaturesTheLoaderDraws) {
  // Elements and attributes nanosvg ignores (so the art would silently lose them), and
  // references that would reach outside the file.
  const char* banned[] = {"<text",          "<filter",  "filter=",  "<mask",  "mask=", "<clipPath",
                          "clip-path",      "<pattern", "<use",     "<image", "href",  "<style",
                          "<foreignObject", "url(http", "url(file", "<script"};
  for (const auto& file : SvgFiles()) {
    const std::string text = ReadFile(file);
    for (const char* b : banned) EXPECT_EQ(text.find(b), std::string::npos) << Rel(file) << " uses " << b;
  }
}

TEST_F(SpriteAssetsTest, BoxGradientCoordinatesAreWrittenInPercent) {
  // nanosvg reads a plain number in a bounding-box gradient as user units, so x2="1" draws
  // the last stop colour only; percentages work.
  for (const auto& file : SvgFiles()) {
    const std::string text = ReadFile(file);
    for (const char* tag : {"<linearGradient", "<radialGradient"}) {
      for (size_t at = text.find(tag); at != std::string::npos; at = text.find(tag, at + 1)) {
        const std::string attrs = text.substr(at, text.find('>', at) - at);
        if (attrs.find("userSpaceOnUse") != std::string::npos) continue;
        for (const char* name :
             {" x1=\"", " y1=\"", " x2=\"", " y2=\"", " cx=\"", " cy=\"", " r=\"", " fx=\"", " fy=\""}) {
          const size_t v = attrs.find(name);
          if (v == std::string::npos) continue;
          const size_t begin = v + std::char_traits<char>::length(name);
          const std::string value = attrs.substr(begin, attrs.find('"', begin) - begin);
          EXPECT_NE(value.find('%'), std::string::npos)
              << Rel(file) << ":" << name << value << "\" in a bounding-box gradient";
        }
      }
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Sprites the game names
// ---------------------------------------------------------------------------------------------
TEST_F(SpriteAssetsTest, SpritesNamedByTheGameArePresent) {
  std::vector<std::string> refs;
  // balls per column, cell rewards (the diamond stands for cash in audit mode)
  for (const char* letter : {"B", "I", "N", "G", "O"}) refs.push_back(std::string("Atlas/LevelUI#Ic_balls_") + letter);
  for (const char* r : {"Ic_card_coin", "Ic_card_cash", "Ic_card_diamond", "Ic_card_wincard"})
    refs.push_back(std::string("Atlas/LevelUI#") + r);
  // reward bar icons, "01" when the bar is full and "02" while it fills
  for (const char* kind : {"cash", "d", "coin", "star", "ccard"})
    for (const char* state : {"01", "02"}) refs.push_back(std::string("Atlas/CommonUI#Ic_loadr_") + kind + state);
  // sign-in reward icons
  for (const char* r : {"tickets", "Ic_cash_b", "Ic_coin_b", "Ic_diamond_b"})
    refs.push_back(std::string("Atlas/CommonUI#") + r);
  // reward flights and bursts
  for (const char* s : {"coin", "cash", "card", "ticket", "star", "random", "boom", "startEffect"})
    refs.push_back(std::string("Stencils/Common/") + s);
  for (const auto& ref : refs) EXPECT_FALSE(SpriteFileOf(ref).empty()) << "missing sprite " << ref;
}

TEST_F(SpriteAssetsTest, BallsAndCellsShareTheirSizes) {
  // The card view swaps these sprites in one image at native size, so each family must
  // have one size.
  const std::vector<std::vector<std::string>> families = {
      {"Atlas/LevelUI#Ic_balls_B", "Atlas/LevelUI#Ic_balls_I", "Atlas/LevelUI#Ic_balls_N", "Atlas/LevelUI#Ic_balls_G",
       "Atlas/LevelUI#Ic_balls_O"},
      {"Atlas/LevelUI#Ic_card_coin", "Atlas/LevelUI#Ic_card_cash", "Atlas/LevelUI#Ic_card_diamond",
       "Atlas/LevelUI#Ic_card_wincard"},
      {"Atlas/LevelUI#cell_normal", "Atlas/LevelUI#cell_light", "Atlas/LevelUI#cell_star", "Atlas/LevelUI#cell_finish",
       "Atlas/LevelUI#cell_free"},
      {"Atlas/LevelUI#btn_speed_low", "Atlas/LevelUI#btn_speed_mid", "Atlas/LevelUI#btn_speed_high"},
  };
  for (const auto& family : families) {
    int w = -1, h = -1;
    for (const auto& ref : family) {
      SCOPED_TRACE(ref);
      const std::string file = SpriteFileOf(ref);
      ASSERT_FALSE(file.empty());
      SDL_Surface* s = Load(ResourcesDir() / file);
      ASSERT_NE(s, nullptr) << IMG_GetError();
      if (w < 0) w = s->w, h = s->h;
      EXPECT_EQ(s->w, w);
      EXPECT_EQ(s->h, h);
      SDL_FreeSurface(s);
    }
  }
}
