// Assets by asset path: a relative path without extension under the resources folder
// ("Config/BaseConfig" is resources/Config/BaseConfig.json). Paths that are absolute or
// climb out with ".." are refused. A missing or unreadable asset gives an empty result and
// a log line naming it.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Assets {
 public:
  // The resources folder. Defaults to $BINGO_RESOURCES, else "resources" beside the program
  // or above it, else ./resources.
  static const std::filesystem::path& Root();
  static void SetRoot(std::filesystem::path root);

  // True when the asset path is relative, has no "..", no backslash and no empty part.
  static bool IsSafePath(std::string_view assetPath);
  // The file for an asset path, trying the extensions in order ("" means the path as is).
  [[nodiscard]] static std::optional<std::filesystem::path> Resolve(std::string_view assetPath,
                                                                    std::initializer_list<std::string_view> extensions);

  // A text asset (.json, .txt, or the path as given).
  [[nodiscard]] static std::optional<std::string> LoadText(std::string_view assetPath);
  // A JSON asset, parsed with member order kept. Logs the file and the parse error on failure.
  [[nodiscard]] static std::optional<nlohmann::ordered_json> LoadJson(std::string_view assetPath);
};

}  // namespace engine
