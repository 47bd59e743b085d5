// Reading the view table from its JSON asset.
#include "framework/ui/UIConfig.h"

#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

namespace Mox {

namespace {
using Json = nlohmann::ordered_json;

// Reads a flag into `out`; false when present and not a boolean.
bool ReadFlag(const Json& row, const char* name, bool& out) {
  // An absent key returns true and leaves `out` alone, so the default in UIParam stands. An
  // explicit null is present but not a boolean, so it fails the row.
  auto it = row.find(name);
  if (it == row.end()) return true;
  if (!it->is_boolean()) return false;
  out = it->get<bool>();
  return true;
}

// Missing, non-string and empty values all give false, so the caller needs a single test for "no
// usable text".
bool ReadText(const Json& row, const char* name, std::string& out) {
  auto it = row.find(name);
  if (it == row.end() || !it->is_string()) return false;
  out = it->get<std::string>();
  return !out.empty();
}
}  // namespace

// None means the document itself has the wrong shape. A "configs" list whose rows are all skipped
// still gives a table, only an empty one, and LoadTable accepts that as loaded. Repeated view
// names pass through here and are dropped there.
std::optional<UIConfig> UIConfig::FromJson(const Json& json) {
  if (!json.is_object()) return std::nullopt;
  auto list = json.find("configs");
  if (list == json.end() || !list->is_array()) return std::nullopt;
  UIConfig config;
  for (size_t i = 0; i < list->size(); ++i) {
    const Json& row = (*list)[i];
    if (!row.is_object()) {
      engine::Log::Warningf("UIConfig: row {} is not an object; skipped", i);
      continue;
    }
    UIParam p;
    // The name is read first so that the later warnings can quote it.
    if (!ReadText(row, "viewName", p.viewName) || p.viewName.find('/') != std::string::npos) {
      engine::Log::Warningf("UIConfig: row {} has no usable \"viewName\"; skipped", i);
      continue;
    }
    if (!ReadText(row, "templatePath", p.templatePath)) {
      engine::Log::Warningf("UIConfig: row {} ({}) has no \"templatePath\"; skipped", i, p.viewName);
      continue;
    }
    if (!ReadFlag(row, "isPreload", p.isPreload) || !ReadFlag(row, "enableMask", p.enableMask) ||
        !ReadFlag(row, "isMaskClickToClose", p.isMaskClickToClose) || !ReadFlag(row, "isPause", p.isPause)) {
      engine::Log::Warningf("UIConfig: row {} ({}) has a flag that is not true or false; skipped", i, p.viewName);
      continue;
    }
    config.configs.push_back(std::move(p));
  }
  return config;
}

}  // namespace Mox
