// Asset path resolution and synchronous text and JSON loading.
#include "engine/assets/Assets.h"

#include "engine/core/JsonRecord.h"
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>
#include <unistd.h>

namespace engine {

namespace fs = std::filesystem;

namespace {
// Turns asset paths into files under one resources root and reads them as text or JSON. LoadJson
// builds on LoadText, which builds on Resolve, and Resolve checks the path before it touches the
// disk. The root is shared state behind the mutex, worked out on the first Root() call unless
// SetRoot came first. Failures come back as empty results.
std::mutex g_rootMutex;
std::optional<fs::path> g_root;

fs::path DefaultRoot() {
  if (const char* env = std::getenv("BINGO_RESOURCES"); env && *env) return fs::path(env);
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    // Walks up from the program's folder and stops before the filesystem root: /opt/game/bin/app
    // tries /opt/game/bin, /opt/game, then /opt. Requiring Config inside keeps an unrelated
    // "resources" folder from matching.
    for (fs::path dir = exe.parent_path(); !dir.empty() && dir != dir.root_path(); dir = dir.parent_path()) {
      if (fs::is_directory(dir / "resources" / "Config", ec)) return dir / "resources";
    }
  }
  return fs::current_path(ec) / "resources";
}
}  // namespace

const fs::path& Assets::Root() {
  std::lock_guard lock(g_rootMutex);
  if (!g_root) g_root = DefaultRoot();
  return *g_root;
}

void Assets::SetRoot(fs::path root) {
  std::lock_guard lock(g_rootMutex);
  g_root = std::move(root);
}

bool Assets::IsSafePath(std::string_view p) {
  if (p.empty() || p.front() == '/' || p.find('\\') != std::string_view::npos || p.find('\0') != std::string_view::npos)
    return false;
  size_t start = 0;
  // The `<=` lets a trailing slash be seen: for "Config/" start becomes 7, the size, and the empty
  // last part is refused.
  while (start <= p.size()) {
    const size_t slash = p.find('/', start);
    const std::string_view part =
        p.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (part.empty() || part == "." || part == "..") return false;
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return true;
}

std::optional<fs::path> Assets::Resolve(std::string_view assetPath,
                                        std::initializer_list<std::string_view> extensions) {
  if (!IsSafePath(assetPath)) {
    Log::Errorf("Assets: refused asset path '{}' (absolute, empty or climbing out of resources)", assetPath);
    return std::nullopt;
  }
  const fs::path base = Root() / fs::path(std::string(assetPath));
  std::error_code ec;
  for (std::string_view ext : extensions) {
    fs::path candidate = base;
    // `+=` extends the file name, where `/=` would add a folder level. The first extension that
    // names a regular file wins.
    if (!ext.empty()) candidate += std::string(ext);
    if (fs::is_regular_file(candidate, ec)) return candidate;
  }
  return std::nullopt;
}

std::optional<std::string> Assets::LoadText(std::string_view assetPath) {
  auto file = Resolve(assetPath, {".json", ".txt", ""});
  if (!file) {
    // Resolve has already logged an unsafe path, so only a missing file is logged here.
    if (IsSafePath(assetPath)) Log::Errorf("Assets: no asset at '{}'", assetPath);
    return std::nullopt;
  }
  std::ifstream in(*file, std::ios::binary);
  if (!in) {
    Log::Errorf("Assets: cannot read '{}'", file->string());
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::optional<nlohmann::ordered_json> Assets::LoadJson(std::string_view assetPath) {
  auto text = LoadText(assetPath);
  if (!text) return std::nullopt;
  // Checked on the raw text, so that overly deep nesting never reaches the parser.
  if (JsonTooDeep(*text)) {
    Log::Errorf("Assets: '{}' nests arrays and objects deeper than {} levels; refused", assetPath, kMaxJsonDepth);
    return std::nullopt;
  }
  // With exceptions off, bad input gives a discarded value instead of a throw.
  auto json = nlohmann::ordered_json::parse(*text, nullptr, false);
  if (json.is_discarded()) {
    // Parse again with exceptions only to get the position of the error for the log line.
    try {
      auto ignored = nlohmann::ordered_json::parse(*text);
      (void)ignored;
    } catch (const std::exception& e) {
      Log::Errorf("Assets: '{}' is not valid JSON: {}", assetPath, e.what());
    }
    return std::nullopt;
  }
  return json;
}

}  // namespace engine
