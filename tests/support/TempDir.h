// A fresh, private folder for one test under the system's temporary folder (mkdtemp), so that
// neither the leftovers of an earlier run whose process id came round again nor another process
// can be in it. TempDir removes its folder (with everything in it, even what a test made
// read-only) when it goes; MakeTempDir leaves removing it to the caller. Both throw when the
// folder cannot be made, which fails the test that asked for it.
//
//   testsupport::TempDir dir("prefs-test");
//   auto store = engine::SqlitePreferenceStore::Open(dir.Path());
#pragma once

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace testsupport {

inline std::filesystem::path MakeTempDir(const std::string& prefix) {
  std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder from " + pattern);
  return pattern;
}

class TempDir {
 public:
  explicit TempDir(const std::string& prefix = "bingo-test") : path_(MakeTempDir(prefix)) {}
  ~TempDir() { Remove(); }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::string String() const { return path_.string(); }

  // Removes the folder now (the destructor then has nothing left to do).
  void Remove() {
    if (path_.empty()) return;
    std::error_code ec;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
      if (it->is_directory(ec))
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                     ec);
    }
    std::filesystem::remove_all(path_, ec);
    path_.clear();
  }

 private:
  std::filesystem::path path_;
};

}  // namespace testsupport
