// The view table: one row (UIParam) per view the game opens by name, read from the settings
// asset "Config/UIConfig" ({"configs": [{"viewName": ..., "templatePath": ..., flags}, ...]}).
// Depends on nlohmann::json.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <vector>

namespace Mox {

// One row of the view table.
struct UIParam {
  std::string viewName;          // key of the table and name of the view's scene object
  std::string templatePath;      // asset path of the view's object template
  bool isPreload = false;        // carried along; the preloader loads every template anyway
  bool enableMask = false;       // the dimming mask lies behind this view while it is open
  bool isMaskClickToClose = false;  // a tap on the mask closes it when it is the top masked view
  bool isPause = false;          // the game counts as paused while it is open
};

struct UIConfig {
  static constexpr const char* kAssetPath = "Config/UIConfig";

  std::vector<UIParam> configs;  // in the asset's order

  // The table of an asset's JSON; none when it is not an object with a "configs" list. Rows
  // that are not objects, lack a usable view name (non-empty, no '/') or a template path, or
  // carry a flag that is not true/false are skipped with a warning naming the row.
  [[nodiscard]] static std::optional<UIConfig> FromJson(const nlohmann::ordered_json& json);
};

}  // namespace Mox
