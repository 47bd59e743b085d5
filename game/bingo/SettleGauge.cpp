// SettleGauge: the gauge's multiples and gear spans read from the settlement view's template.
#include "game/bingo/SettleGauge.h"

#include "engine/core/JsonValue.h"
#include "engine/scene/RectTransform.h"
#include "engine/templates/PropertyReader.h"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <nlohmann/json.hpp>

#include <cmath>

using Json = nlohmann::ordered_json;

namespace {

// A node's name as the template builder gives it: its "name", else a nested template's name.
std::string NodeName(const Json& node) {
  if (!node.is_object()) return {};
  if (auto it = node.find("name"); it != node.end() && it->is_string()) return it->get<std::string>();
  if (auto it = node.find("template"); it != node.end() && it->is_string()) {
    // Only the last path segment counts: "UI/Common/Gear0" gives "Gear0", and a path without a
    // slash is the name itself.
    const std::string path = it->get<std::string>();
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
  }
  return {};
}

// Looks at direct children only and returns the first match in list order, null when there is
// none. The pointer leads into the caller's tree, so it holds only while that tree is alive and
// unchanged.
const Json* Child(const Json& node, std::string_view name) {
  if (!node.is_object()) return nullptr;
  auto children = node.find("children");
  if (children == node.end() || !children->is_array()) return nullptr;
  for (const Json& child : *children)
    if (NodeName(child) == name) return &child;
  return nullptr;
}

// The node's rect with the rect transform's defaults for what it leaves out; none with a
// problem when the rect is malformed.
std::optional<engine::RectTransform> ReadRect(const Json& node, const std::string& where,
                                              std::vector<std::string>& problems) {
  engine::RectTransform t;
  auto rect = node.find("rect");
  // A node without a rect is no problem: it gets the defaults, unlike a malformed rect, which
  // gives none.
  if (rect == node.end()) return t;
  engine::PropertyReader reader(&*rect, where + " rect");
  reader.Read("anchoredPosition", t.anchoredPosition);
  reader.Read("sizeDelta", t.sizeDelta);
  // One bad property drops the whole rect, so a caller never gets a position read from the file
  // beside a size that failed.
  if (!reader.Ok()) {
    problems.insert(problems.end(), reader.Errors().begin(), reader.Errors().end());
    return std::nullopt;
  }
  return t;
}

}  // namespace

// The first fault found fills `wrong`, which also ends the loop. The list is returned only while
// `wrong` is empty, so a partly read one never gets out, and `problem` is left untouched on
// success.
std::optional<std::array<int, SettleGauge::kGearCount>> SettleGauge::ReadMultiples(
    const Json& value, std::string_view where, const std::array<int, kGearCount>& kept, std::string& problem) {
  std::string wrong;
  std::array<int, kGearCount> out{};
  if (!value.is_array()) {
    wrong = fmt::format("must be a list of {} whole numbers, not {}", kGearCount, value.type_name());
  } else if (value.size() != static_cast<size_t>(kGearCount)) {
    wrong = fmt::format("has {} values, the gauge has {} gears", value.size(), kGearCount);
  } else {
    for (size_t i = 0; i < value.size() && wrong.empty(); ++i) {
      const Json& v = value[i];
      // A table's rule: 5.0 is not a whole number here.
      switch (engine::ReadJsonValue(v, out[i], engine::JsonValueRules::Table())) {
        case engine::JsonValueProblem::None:
          if (out[i] < 1) wrong = fmt::format("[{}] is {}, a multiple is at least 1", i, v.dump());
          break;
        case engine::JsonValueProblem::OutOfRange:
          wrong = fmt::format("[{}] is {}, out of range", i, v.dump());
          break;
        default:
          // The hint is for floats with a whole value: 5.0 gets it, 5.5 does not. The type test
          // comes first, so a string or null is never converted to a double.
          wrong = fmt::format("[{}] is {}, not a whole number{}", i, v.dump(),
                              v.is_number_float() && std::trunc(v.get<double>()) == v.get<double>()
                                  ? " (write it without a decimal point)"
                                  : "");
      }
    }
  }
  if (wrong.empty()) return out;
  problem = fmt::format("{}: property 'multiple' {}; the gauge keeps the multiples {}", where, wrong, kept);
  return std::nullopt;
}

// Both edges count, so on a shared edge the lower index wins: with spans 0 to 10 and 10 to 20, x =
// 10 gives 0. The result 0 can also mean that no span holds x.
int SettleGauge::GearIndexAt(float x, std::span<const GearSpan> gears) {
  for (size_t i = 0; i < gears.size(); ++i)
    if (gears[i].x <= x && x <= gears[i].x + gears[i].width) return static_cast<int>(i);
  return 0;
}

float SettleGauge::PointerXAt(double seconds, float start) {
  // fmod keeps the sign of its first argument, so a negative time is moved up by one loop: with a
  // loop of 1.4, -0.2 becomes 1.2.
  double t = std::fmod(seconds, kLoopSeconds);
  if (t < 0) t += kLoopSeconds;
  if (t < kHandleSeconds) return static_cast<float>(start + (kHandleX - start) * (t / kHandleSeconds));
  // The way back covers twice kHandleX: at t = 1.05 half the leg is done, so x is 248 - 496 * 0.5
  // = 0. Unless `start` is -kHandleX, the pointer jumps when the loop begins again.
  return static_cast<float>(kHandleX - 2.0 * kHandleX * ((t - kHandleSeconds) / kHandleSeconds));
}

SettleGauge SettleGauge::FromTemplate(const Json& root, std::string_view file, std::vector<std::string>& problems) {
  SettleGauge gauge;
  if (!root.is_object()) {
    problems.push_back(fmt::format("{}: the template is not a JSON object", file));
    return gauge;
  }
  // The root object's name as the template builder gives it: its "name", else the file's.
  std::string path;
  if (auto name = root.find("name"); name != root.end() && name->is_string()) path = name->get<std::string>();
  if (path.empty()) {
    // "UI/Level/SettleView.json" gives "SettleView"; a name without a dot is kept whole.
    const std::string_view base = file.substr(file.rfind('/') == std::string_view::npos ? 0 : file.rfind('/') + 1);
    path = std::string(base.substr(0, base.rfind('.')));
  }
  const std::string rootWhere = fmt::format("{}:{}", file, path);

  // The view component's multiples.
  const Json* component = nullptr;
  // The search does not stop at a match, so the last of several matching components counts.
  if (auto list = root.find("components"); list != root.end() && list->is_array())
    for (const Json& entry : *list)
      if (entry.is_object() && entry.contains("type") && entry["type"] == kComponent) component = &entry;
  if (!component) {
    problems.push_back(fmt::format("{}: no component '{}'", rootWhere, kComponent));
  } else if (auto props = component->find("properties"); props != component->end() && props->is_object()) {
    // A component without the property keeps the default multiples and reports nothing.
    if (auto value = props->find("multiple"); value != props->end()) {
      std::string problem;
      if (auto read = ReadMultiples(*value, rootWhere, gauge.multiple, problem))
        gauge.multiple = *read;
      else
        problems.push_back(problem);
    }
  }

  // The gears and the pointer, siblings under the gauge.
  const Json* gaugeNode = &root;
  for (std::string_view part : kGaugePath) {
    // The path grows before the lookup, so when a node is missing the problem line ends with that
    // node's name.
    path += "/" + std::string(part);
    gaugeNode = Child(*gaugeNode, part);
    if (!gaugeNode) break;
  }
  if (!gaugeNode) {
    problems.push_back(fmt::format("{}:{}: no such node", file, path));
    // The multiples read above stay in the returned gauge; only the gears and the pointer start
    // keep their defaults.
    return gauge;
  }
  for (int i = 0; i < kGearCount; ++i) {
    const std::string name = fmt::format("Gear{}", i);
    const std::string where = fmt::format("{}:{}/{}", file, path, name);
    const Json* gear = Child(*gaugeNode, name);
    if (!gear) {
      problems.push_back(fmt::format("{}: no such node", where));
      // The other gears are still read, and this one stays kNoGear, so the index of a gear keeps
      // matching that of its multiple.
      continue;
    }
    // ReadRect has already listed the problem of a malformed rect, so nothing is added here.
    if (auto rect = ReadRect(*gear, where, problems))
      gauge.gears[static_cast<size_t>(i)] = {rect->anchoredPosition.x, rect->sizeDelta.x};
  }
  const std::string handleWhere = fmt::format("{}:{}/{}", file, path, kHandleName);
  if (const Json* handle = Child(*gaugeNode, kHandleName)) {
    // A handle without a rect starts at the rect transform's default x; -kHandleX stays only when
    // the handle is missing or its rect is malformed.
    if (auto rect = ReadRect(*handle, handleWhere, problems)) gauge.handleStart = rect->anchoredPosition.x;
  } else {
    problems.push_back(fmt::format("{}: no such node", handleWhere));
  }
  return gauge;
}
