// Font files, open faces and per-character fallback.
#include "engine/sdl/SdlFonts.h"

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <array>

namespace engine {

namespace fs = std::filesystem;

namespace {

// Faces kept open at once; the least recently used closes beyond this. Each open face holds
// its font's shaping tables (a CJK face several hundred KiB). Fitting the Chinese texts of
// every view needs about this many; fewer would open faces again and again.
constexpr size_t kMaxOpenFaces = 24;
// Whether a font has a glyph does not depend on the pixel size, so coverage is tested at one small
// size. These probe faces share faces_ with the drawing faces and count toward kMaxOpenFaces.
constexpr int kProbeSize = 16;

// Known file names, best first, for each link of the default chain.
constexpr std::array<std::string_view, 3> kLatin = {"DejaVuSans.ttf", "NotoSans-Regular.ttf",
                                                    "LiberationSans-Regular.ttf"};
constexpr std::array<std::string_view, 8> kThai = {
    "Loma.ttf",   "Loma.otf",   "Garuda.ttf", "Garuda.otf",
    "Norasi.ttf", "Norasi.otf", "Waree.ttf",  "NotoSansThai-Regular.ttf"};
constexpr std::array<std::string_view, 5> kChinese = {"wqy-microhei.ttc", "DroidSansFallbackFull.ttf",
                                                      "DroidSansFallback.ttf", "wqy-zenhei.ttc",
                                                      "NotoSansCJK-Regular.ttc"};

}  // namespace

SdlFonts::SdlFonts() {
  // TTF_Init counts its callers; ours is undone in the destructor.
  if (TTF_Init() == 0) {
    ttfReady_ = true;
  } else {
    Log::Errorf("SdlFonts: TTF_Init failed: {}", TTF_GetError());
  }
  ChainData fallback;
  if (ttfReady_) {
    for (const fs::path& f : FindDefaultFiles()) fallback.files.push_back(FileId(f));
    if (fallback.files.empty()) Log::Error("SdlFonts: no font found under /usr/share/fonts; text will not be drawn");
  }
  // Pushed even when it holds no files, because Any() and Chain() index chains_[0]
  // unconditionally, and id 0 means the default chain.
  chains_.push_back(std::move(fallback));
}

SdlFonts::~SdlFonts() {
  // Faces have to be closed while SDL_ttf is still up, so this comes before TTF_Quit.
  for (auto& [key, face] : faces_) TTF_CloseFont(face.font);
  faces_.clear();
  if (ttfReady_) TTF_Quit();
}

// Walks the tree once and indexes regular files by bare name. A missing directory or a failed step
// ends the walk without an exception, and whatever was found by then is used. When two directories
// hold the same file name, emplace keeps the first one met.
std::vector<fs::path> SdlFonts::FindDefaultFiles(const fs::path& fontDir) {
  std::map<std::string, fs::path, std::less<>> byName;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(fontDir, fs::directory_options::skip_permission_denied, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (it->is_regular_file(ec)) byName.emplace(it->path().filename().string(), it->path());
  }
  std::vector<fs::path> out;
  // Takes at most one file per list. A list with no match adds nothing, so an index in the result
  // does not tell which list the file came from.
  auto pick = [&](auto& names) {
    for (std::string_view n : names) {
      if (auto f = byName.find(n); f != byName.end()) {
        out.push_back(f->second);
        return;
      }
    }
  };
  pick(kLatin);
  pick(kThai);
  pick(kChinese);
  return out;
}

// ---------------------------------------------------------------------------------------------
// Chains
// ---------------------------------------------------------------------------------------------
int SdlFonts::FileId(const fs::path& file) {
  // A path seen before gets its old id, so chains that share a file also share its open faces and
  // its unusable_ flag.
  for (size_t i = 0; i < files_.size(); ++i)
    if (files_[i] == file) return static_cast<int>(i);
  files_.push_back(file);
  // Kept parallel to files_: both are indexed by file id.
  unusable_.push_back(false);
  return static_cast<int>(files_.size() - 1);
}

int SdlFonts::Chain(std::string_view fontAsset) {
  if (fontAsset.empty()) return 0;
  if (auto it = chainByAsset_.find(fontAsset); it != chainByAsset_.end()) return it->second;
  int id = 0;
  if (auto file = Assets::Resolve(fontAsset, {".ttf", ".otf", ".ttc", ""})) {
    ChainData chain;
    chain.files.push_back(FileId(*file));
    // The default files follow, minus the asset's own: with defaults {0, 1, 2}, a new file 3 gives
    // {3, 0, 1, 2}, while an asset that is file 1 gives {1, 0, 2}.
    for (int f : chains_[0].files)
      if (f != chain.files[0]) chain.files.push_back(f);
    chains_.push_back(std::move(chain));
    id = static_cast<int>(chains_.size() - 1);
  } else {
    Log::Errorf("SdlFonts: no font asset at '{}'; using the default fonts", fontAsset);
  }
  // Failures are remembered too, as id 0, so an unresolved asset is looked up and logged only
  // once.
  chainByAsset_.emplace(std::string(fontAsset), id);
  return id;
}

bool SdlFonts::Provides(int file, char32_t codePoint) {
  TTF_Font* probe = FaceForFile(file, kProbeSize);
  // A file that cannot be opened provides nothing, so FontFor moves on to the next link.
  return probe && TTF_GlyphIsProvided32(probe, codePoint) != 0;
}

int SdlFonts::FontFor(int chain, char32_t codePoint) {
  ChainData& c = chains_[chain];
  if (auto it = c.choice.find(codePoint); it != c.choice.end()) return it->second;
  int pick = 0;
  for (int i = 0; i < static_cast<int>(c.files.size()); ++i) {
    if (Provides(c.files[i], codePoint)) {
      pick = i;
      break;
    }
  }
  // The answer is cached per chain, including the fallback 0 for a character no file has;
  // otherwise each such lookup would probe the whole chain again.
  c.choice.emplace(codePoint, pick);
  return pick;
}

// ---------------------------------------------------------------------------------------------
// Faces
// ---------------------------------------------------------------------------------------------
TTF_Font* SdlFonts::Face(int chain, int index, int pixelSize) {
  const ChainData& c = chains_[chain];
  if (index < 0 || index >= static_cast<int>(c.files.size())) return nullptr;
  return FaceForFile(c.files[index], pixelSize);
}

// The cache owns the returned face. The pointer holds only until a later call opens another face
// and evicts this one, which FontFor can also cause through its probes.
TTF_Font* SdlFonts::FaceForFile(int file, int pixelSize) {
  if (!ttfReady_ || unusable_[file]) return nullptr;
  // Clamped before the key is built, so sizes 0 and 1 share one entry, as do 512 and 600.
  pixelSize = std::clamp(pixelSize, 1, 512);
  const auto key = std::make_pair(file, pixelSize);
  if (auto it = faces_.find(key); it != faces_.end()) {
    it->second.lastUse = ++useCounter_;
    return it->second.font;
  }
  TTF_Font* font = TTF_OpenFont(files_[file].c_str(), pixelSize);
  if (!font) {
    Log::Errorf("SdlFonts: cannot open '{}': {}", files_[file].string(), TTF_GetError());
    // One failure rules the file out at every size, which also keeps the error from being logged
    // on each draw.
    unusable_[file] = true;
    return nullptr;
  }
  // Evicting only after a successful open means a failed one costs no cached face. The new face is
  // not in the map yet, so it cannot be picked as the oldest.
  if (faces_.size() >= kMaxOpenFaces) {
    auto oldest = std::min_element(faces_.begin(), faces_.end(),
                                   [](const auto& l, const auto& r) { return l.second.lastUse < r.second.lastUse; });
    TTF_CloseFont(oldest->second.font);
    faces_.erase(oldest);
  }
  faces_.emplace(key, OpenFace{font, ++useCounter_});
  return font;
}

}  // namespace engine
