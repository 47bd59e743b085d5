// Reads a component's properties from an object template's JSON node. Each read marks the
// property as used; a property that is present but of the wrong form is an error, and the
// template instantiator reports any property that no read used (an unknown property).
// Errors carry the template file and node path so that log lines name where they are.
#pragma once

#include "engine/core/Math.h"

#include <nlohmann/json_fwd.hpp>

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class PropertyReader {
 public:
  // props must be a JSON object (or null: no properties); where names "File.json:Node/Path".
  PropertyReader(const nlohmann::ordered_json* props, std::string where);

  bool Has(std::string_view name) const;
  // Each Read leaves `out` unchanged and returns false when the property is absent; when it
  // is present but malformed it also records an error.
  bool Read(std::string_view name, bool& out);
  bool Read(std::string_view name, int& out);
  bool Read(std::string_view name, float& out);
  bool Read(std::string_view name, double& out);
  bool Read(std::string_view name, std::string& out);
  bool Read(std::string_view name, Vec2& out);   // [x, y]
  bool Read(std::string_view name, Color& out);  // [r, g, b, a] in 0..1, or "#RRGGBB[AA]"
  bool Read(std::string_view name, Rect& out);   // [x, y, w, h]
  bool Read(std::string_view name, std::vector<float>& out);
  bool Read(std::string_view name, std::vector<std::string>& out);
  // Any JSON value, for components with structured properties (nullptr when absent).
  const nlohmann::ordered_json* Raw(std::string_view name);
  // Reads one of the named values of an enumeration: names[i] maps to i.
  bool ReadEnum(std::string_view name, int& out, std::initializer_list<std::string_view> names);

  void Error(std::string_view message);
  bool Ok() const { return errors_.empty(); }
  const std::vector<std::string>& Errors() const { return errors_; }
  // Properties present in the node that no read used.
  std::vector<std::string> Unused() const;
  const std::string& Where() const { return where_; }

 private:
  const nlohmann::ordered_json* Find(std::string_view name);
  const nlohmann::ordered_json* props_;
  std::string where_;
  std::set<std::string, std::less<>> used_;
  std::vector<std::string> errors_;
};

}  // namespace engine
