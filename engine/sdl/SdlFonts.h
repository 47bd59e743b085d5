// The fonts that text is drawn with: SDL2_ttf faces opened by file and pixel size, and the
// fallback chains that pick, per character, the first face that has its glyph. The default
// chain is DejaVu Sans, then a Thai face (fonts-thai-tlwg), then a Chinese face
// (fonts-wqy-microhei), found under /usr/share/fonts by their file names; a label's own font
// asset (resources/.../Name.ttf|otf|ttc) goes in front of that chain.
// Depends on SDL2_ttf and engine::Assets.
#pragma once

#include <SDL_ttf.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class SdlFonts {
 public:
  SdlFonts();
  ~SdlFonts();
  SdlFonts(const SdlFonts&) = delete;
  SdlFonts& operator=(const SdlFonts&) = delete;

  // The default fallback files on this machine, in chain order (empty when none is found).
  static std::vector<std::filesystem::path> FindDefaultFiles(const std::filesystem::path& fontDir = "/usr/share/fonts");

  // ---- chains ---------------------------------------------------------------------------------
  // The chain for a font asset path ("" or an asset that does not resolve: the default chain).
  int Chain(std::string_view fontAsset);
  int ChainLength(int chain) const { return static_cast<int>(chains_[chain].files.size()); }
  // The index in the chain of the first face with a glyph for the character (0 when none has).
  int FontFor(int chain, char32_t codePoint);
  // The face at index of the chain at a pixel size; nullptr when it cannot be opened.
  TTF_Font* Face(int chain, int index, int pixelSize);
  // False when no font at all could be found (text then draws nothing).
  bool Any() const { return !chains_[0].files.empty(); }

 private:
  struct ChainData {
    std::vector<int> files;  // indices into files_
    std::unordered_map<char32_t, int> choice;
  };
  struct OpenFace {
    TTF_Font* font = nullptr;
    uint64_t lastUse = 0;
  };
  int FileId(const std::filesystem::path& file);
  TTF_Font* FaceForFile(int file, int pixelSize);
  bool Provides(int file, char32_t codePoint);

  bool ttfReady_ = false;
  std::vector<std::filesystem::path> files_;
  std::vector<bool> unusable_;  // files that failed to open
  std::vector<ChainData> chains_;
  std::map<std::string, int, std::less<>> chainByAsset_;
  std::map<std::pair<int, int>, OpenFace> faces_;
  uint64_t useCounter_ = 0;
};

}  // namespace engine
