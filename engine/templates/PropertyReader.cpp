// Typed reads of template properties with error collection.
#include "engine/templates/PropertyReader.h"

#include "engine/core/JsonValue.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cstdint>

namespace engine {

using Json = nlohmann::ordered_json;

namespace {
// Turns the members of one JSON object into typed C++ values and gathers problems as text instead
// of stopping at the first. The typed reads all go through one lookup that marks the name as used
// before its form is checked, so a malformed property is reported as an error but not also as
// unknown. The list of unused names therefore means something only after the component has made
// its reads.
constexpr JsonValueRules kExact = JsonValueRules::Table();
}  // namespace

// A null pointer and a JSON null both mean no properties. Anything else that is not an object
// records one error and drops the pointer, so later reads see absent properties and add no errors.
// The node is not copied and must outlive the reader.
PropertyReader::PropertyReader(const Json* props, std::string where) : props_(props), where_(std::move(where)) {
  if (props_ && !props_->is_null() && !props_->is_object()) {
    errors_.push_back(fmt::format("{}: properties must be an object", where_));
    props_ = nullptr;
  }
}

// Leaves the name unmarked, so a property that is only tested here still appears in Unused().
bool PropertyReader::Has(std::string_view name) const {
  return props_ && props_->is_object() && props_->contains(name);
}

const Json* PropertyReader::Find(std::string_view name) {
  // The constructor lets a JSON null through, so the object check is still needed before
  // searching.
  if (!props_ || !props_->is_object()) return nullptr;
  auto it = props_->find(name);
  if (it == props_->end()) return nullptr;
  used_.insert(std::string(name));
  return &*it;
}

// Nothing removes an entry, so Ok() stays false from the first error on, while further reads still
// work and can add more.
void PropertyReader::Error(std::string_view message) { errors_.push_back(fmt::format("{}: {}", where_, message)); }

// Single values go through the program's value conversions under the exact table rules: the
// JSON kind must be the one asked for, and integers must fit.
bool PropertyReader::Read(std::string_view name, bool& out) {
  const Json* v = Find(name);
  if (!v) return false;
  if (ReadJsonValue(*v, out, kExact) != JsonValueProblem::None)
    return Error(fmt::format("property '{}' must be true or false", name)), false;
  return true;
}

bool PropertyReader::Read(std::string_view name, int& out) {
  const Json* v = Find(name);
  if (!v) return false;
  switch (ReadJsonValue(*v, out, kExact)) {
    case JsonValueProblem::None:
      return true;
    case JsonValueProblem::OutOfRange:  // would silently wrap: a mistake in the file
      return Error(fmt::format("property '{}' is out of range", name)), false;
    default:
      return Error(fmt::format("property '{}' must be an integer", name)), false;
  }
}

bool PropertyReader::Read(std::string_view name, float& out) {
  // Goes through the double overload, which marks the name and words the error; out is assigned
  // only on success.
  double d = out;
  if (!Read(name, d)) return false;
  out = static_cast<float>(d);
  return true;
}

bool PropertyReader::Read(std::string_view name, double& out) {
  const Json* v = Find(name);
  if (!v) return false;
  if (ReadJsonValue(*v, out, kExact) != JsonValueProblem::None)
    return Error(fmt::format("property '{}' must be a number", name)), false;
  return true;
}

bool PropertyReader::Read(std::string_view name, std::string& out) {
  const Json* v = Find(name);
  if (!v) return false;
  if (ReadJsonValue(*v, out, kExact) != JsonValueProblem::None)
    return Error(fmt::format("property '{}' must be a string", name)), false;
  return true;
}

namespace {
// The length must match exactly. Elements are written as they are checked, so [1, "a"] stores 1
// before failing; callers pass a scratch array, not their result.
bool NumberArray(const Json& v, size_t n, float* out) {
  if (!v.is_array() || v.size() != n) return false;
  for (size_t i = 0; i < n; ++i) {
    if (!v[i].is_number()) return false;
    out[i] = v[i].get<float>();
  }
  return true;
}
}  // namespace

bool PropertyReader::Read(std::string_view name, Vec2& out) {
  const Json* v = Find(name);
  if (!v) return false;
  float f[2];
  if (!NumberArray(*v, 2, f)) return Error(fmt::format("property '{}' must be [x, y]", name)), false;
  out = {f[0], f[1]};
  return true;
}

bool PropertyReader::Read(std::string_view name, Color& out) {
  const Json* v = Find(name);
  if (!v) return false;
  if (v->is_string()) {
    const std::string s = v->get<std::string>();
    if (!Color::FromHex(s.c_str(), out))
      return Error(fmt::format("property '{}' must be a colour like \"#RRGGBB\"", name)), false;
    return true;
  }
  float f[4] = {1, 1, 1, 1};
  // Three numbers leave the preset alpha of 1, so [0.5, 0, 0] becomes (0.5, 0, 0, 1).
  if (!(NumberArray(*v, 4, f) || NumberArray(*v, 3, f)))
    return Error(fmt::format("property '{}' must be [r, g, b, a] or \"#RRGGBB\"", name)), false;
  out = {f[0], f[1], f[2], f[3]};
  return true;
}

bool PropertyReader::Read(std::string_view name, Rect& out) {
  const Json* v = Find(name);
  if (!v) return false;
  float f[4];
  if (!NumberArray(*v, 4, f)) return Error(fmt::format("property '{}' must be [x, y, width, height]", name)), false;
  out = {f[0], f[1], f[2], f[3]};
  return true;
}

bool PropertyReader::Read(std::string_view name, std::vector<float>& out) {
  const Json* v = Find(name);
  if (!v) return false;
  if (!v->is_array()) return Error(fmt::format("property '{}' must be an array of numbers", name)), false;
  // Collected aside so that a bad element midway leaves out untouched. Success replaces the old
  // contents, and an empty array empties them.
  std::vector<float> values;
  for (auto& e : *v) {
    if (!e.is_number()) return Error(fmt::format("property '{}' must be an array of numbers", name)), false;
    values.push_back(e.get<float>());
  }
  out = std::move(values);
  return true;
}

bool PropertyReader::Read(std::string_view name, std::vector<std::string>& out) {
  const Json* v = Find(name);
  if (!v) return false;
  if (!v->is_array()) return Error(fmt::format("property '{}' must be an array of strings", name)), false;
  std::vector<std::string> values;
  for (auto& e : *v) {
    if (!e.is_string()) return Error(fmt::format("property '{}' must be an array of strings", name)), false;
    values.push_back(e.get<std::string>());
  }
  out = std::move(values);
  return true;
}

// Marks the name as used without checking its form, so the caller must validate the value and
// report through Error(). Members nested inside it are not tracked.
const Json* PropertyReader::Raw(std::string_view name) { return Find(name); }

bool PropertyReader::ReadEnum(std::string_view name, int& out, std::initializer_list<std::string_view> names) {
  const Json* v = Find(name);
  if (!v) return false;
  // The match is exact, including case, and gives the position in names: with {"Left", "Right"},
  // "Right" stores 1. Reordering the list changes the stored numbers. A value that is not a string
  // falls through to the error.
  if (v->is_string()) {
    const std::string s = v->get<std::string>();
    int i = 0;
    for (std::string_view n : names) {
      if (n == s) {
        out = i;
        return true;
      }
      ++i;
    }
  }
  std::string list;
  for (std::string_view n : names) list += (list.empty() ? "" : ", ") + std::string(n);
  Error(fmt::format("property '{}' must be one of: {}", name, list));
  return false;
}

std::vector<std::string> PropertyReader::Unused() const {
  std::vector<std::string> out;
  if (!props_ || !props_->is_object()) return out;
  // Covers top-level names only, in file order, since ordered_json keeps insertion order.
  for (auto it = props_->begin(); it != props_->end(); ++it)
    if (!used_.count(it.key())) out.push_back(it.key());
  return out;
}

}  // namespace engine
