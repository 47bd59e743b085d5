// Secret lookup: environment first, then the private settings file.
#include "sdk/core/SDKSecrets.h"

#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace Mox::SDK {

namespace fs = std::filesystem;

namespace {

// Finds the two signing secrets and keeps them in one process-wide cache. Debug and Release each
// fill their own slot on first use through Lookup, which tries the environment and then passes the
// settings file to ReadFile. An unset slot means not looked up yet, while an empty string means
// looked up without success, so a failed search is neither repeated nor logged again until Reload.
struct Cache {
  std::optional<std::string> debug;
  std::optional<std::string> release;
};

Cache& TheCache() {
  static Cache cache;
  return cache;
}

std::string Lookup(std::string_view name) {
  const std::string key(name);
  // A variable that is set but empty counts as absent, and the search goes on to the file.
  if (const char* env = std::getenv(key.c_str()); env && *env) return env;
  const fs::path file = SDKSecrets::DefaultFile();
  if (auto value = SDKSecrets::ReadFile(file, name)) return *value;
  engine::Log::Errorf("SDKSecrets: {} is not set (environment or {}); requests cannot be signed", name, file.string());
  return {};
}

}  // namespace

fs::path SDKSecrets::DefaultFile() {
  // A relative XDG_CONFIG_HOME is ignored, as the XDG base directory rules ask, and HOME is tried
  // next.
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
    return fs::path(xdg) / "bingo" / "secrets.json";
  if (const char* home = std::getenv("HOME"); home && *home)
    return fs::path(home) / ".config" / "bingo" / "secrets.json";
  // With neither variable usable, the path is relative to the working directory.
  return fs::path(".config") / "bingo" / "secrets.json";
}

std::optional<std::string> SDKSecrets::ReadFile(const fs::path& file, std::string_view name) {
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) {
    engine::Log::Warningf("SDKSecrets: no settings file at {}", file.string());
    return std::nullopt;
  }
  if (!S_ISREG(st.st_mode)) {
    engine::Log::Errorf("SDKSecrets: {} is not a regular file; refused", file.string());
    return std::nullopt;
  }
  // One group or other bit is enough to refuse the file: mode 0640 leaves 040 under this mask,
  // mode 0600 leaves 0.
  if ((st.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
    engine::Log::Errorf(
        "SDKSecrets: {} is accessible by other users (mode {:o}); refused, make it private with chmod 600",
        file.string(), st.st_mode & 0777);
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    engine::Log::Errorf("SDKSecrets: cannot read {}", file.string());
    return std::nullopt;
  }
  std::stringstream text;
  text << in.rdbuf();
  // The false argument turns parse exceptions off. Malformed text gives a discarded value, which
  // is not an object and so ends in the next check.
  const nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
  if (!doc.is_object()) {
    engine::Log::Errorf("SDKSecrets: {} is not a JSON object", file.string());
    return std::nullopt;
  }
  const auto it = doc.find(std::string(name));
  if (it == doc.end() || !it->is_string() || it->get_ref<const std::string&>().empty()) {
    engine::Log::Errorf("SDKSecrets: {} has no text member {}", file.string(), name);
    return std::nullopt;
  }
  return it->get<std::string>();
}

const std::string& SDKSecrets::Debug() {
  Cache& c = TheCache();
  if (!c.debug) c.debug = Lookup(kDebugName);
  return *c.debug;
}

const std::string& SDKSecrets::Release() {
  Cache& c = TheCache();
  if (!c.release) c.release = Lookup(kReleaseName);
  return *c.release;
}

// Emptying the slots destroys the cached strings, so references obtained earlier from Debug,
// Release or For must not be used after this call.
void SDKSecrets::Reload() { TheCache() = Cache{}; }

}  // namespace Mox::SDK
