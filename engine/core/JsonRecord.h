// The one JSON field reader and writer of the program, below the framework and the SDK.
// Maps persisted records, tables and answers to JSON objects and back, member by member, by field name. A record
// lists its fields once, in a static template that serves both directions:
//
//   struct LevelData : ModelData {
//     int pass = 0;
//     std::vector<int> record;
//     template <class R, class V>
//     static void Fields(R& r, V& v) { v("pass", r.pass); v("record", r.record); }
//   };
//
// Writing gives one member per field, in the listed order. Reading takes the members it knows
// and skips the others; a field whose member is absent keeps the value its constructor gave
// it, and so does a field whose member has the wrong type (that one is reported). Supported
// field types: bool, integers, floating values, text, enumerations, Vec2 ([x, y]),
// Color ([r, g, b, a]), lists, text-keyed maps and nested records.
// Single values are converted by engine/core/JsonValue.h: the record rules by default, or
// others (FromJson(json, value, issues, engine::JsonValueRules::Lenient()) for the SDK's
// answers, where numbers may come as text).
// Depends on nlohmann::json (ordered, so that member order is kept).
#pragma once

#include "engine/core/JsonValue.h"
#include "engine/core/Math.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

namespace detail {
struct FieldProbe {
  template <class F>
  void operator()(const char*, F&) {}
};
}  // namespace detail

// A record type: it lists its fields with a static Fields(record, visitor).
template <class T>
concept JsonRecordType = requires(T& record, detail::FieldProbe& probe) {
  T::Fields(record, probe);
};

// The members that could not be read into their fields, as paths ("record", "items[2].count").
using JsonReadIssues = std::vector<std::string>;

// ---------------------------------------------------------------------------------------------
// Codecs: one per field type. Read leaves the value unchanged and returns false on a wrong type.
// ---------------------------------------------------------------------------------------------
template <class T, class Enable = void>
struct JsonCodec;

template <>
struct JsonCodec<bool> {
  static Json Write(bool v) { return v; }
  static bool Read(const Json& j, bool& out, JsonReadIssues&, const std::string&,
                   const JsonValueRules& rules = JsonValueRules::Record()) {
    return ReadJsonValue(j, out, rules) == JsonValueProblem::None;
  }
};

// Integers: range-checked; a whole floating value is read as the integer it is (another
// writer's number form).
template <class T>
struct JsonCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static Json Write(T v) { return v; }
  static bool Read(const Json& j, T& out, JsonReadIssues&, const std::string&,
                   const JsonValueRules& rules = JsonValueRules::Record()) {
    return ReadJsonValue(j, out, rules) == JsonValueProblem::None;
  }
};

template <class T>
struct JsonCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static Json Write(T v) { return v; }
  static bool Read(const Json& j, T& out, JsonReadIssues&, const std::string&,
                   const JsonValueRules& rules = JsonValueRules::Record()) {
    return ReadJsonValue(j, out, rules) == JsonValueProblem::None;
  }
};

template <class T>
struct JsonCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
  using U = std::underlying_type_t<T>;
  static Json Write(T v) { return static_cast<U>(v); }
  static bool Read(const Json& j, T& out, JsonReadIssues& issues, const std::string& path,
                   const JsonValueRules& rules = JsonValueRules::Record()) {
    U u{};
    if (!JsonCodec<U>::Read(j, u, issues, path, rules)) return false;
    out = static_cast<T>(u);
    return true;
  }
};

template <>
struct JsonCodec<std::string> {
  static Json Write(const std::string& v) { return v; }
  static bool Read(const Json& j, std::string& out, JsonReadIssues&, const std::string&,
                   const JsonValueRules& rules = JsonValueRules::Record()) {
    return ReadJsonValue(j, out, rules) == JsonValueProblem::None;
  }
};

template <>
struct JsonCodec<Vec2> {
  static Json Write(const Vec2& v) { return Json::array({v.x, v.y}); }
  static bool Read(const Json& j, Vec2& out, JsonReadIssues&, const std::string&,
                   const JsonValueRules& = JsonValueRules::Record()) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return false;
    out = {j[0].get<float>(), j[1].get<float>()};
    return true;
  }
};

template <>
struct JsonCodec<Color> {
  static Json Write(const Color& c) { return Json::array({c.r, c.g, c.b, c.a}); }
  static bool Read(const Json& j, Color& out, JsonReadIssues&, const std::string&,
                   const JsonValueRules& = JsonValueRules::Record()) {
    if (!j.is_array() || j.size() != 4) return false;
    for (const auto& e : j)
      if (!e.is_number()) return false;
    out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j[3].get<float>()};
    return true;
  }
};

template <class T>
struct JsonCodec<std::vector<T>> {
  static Json Write(const std::vector<T>& v) {
    Json j = Json::array();
    for (const auto& e : v) j.push_back(JsonCodec<T>::Write(e));
    return j;
  }
  // A list with one element of the wrong type is rejected whole.
  static bool Read(const Json& j, std::vector<T>& out, JsonReadIssues& issues, const std::string& path,
                   const JsonValueRules& rules = JsonValueRules::Record()) {
    if (!j.is_array()) return false;
    std::vector<T> items;
    items.reserve(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      T item{};
      if (!JsonCodec<T>::Read(j[i], item, issues, path + "[" + std::to_string(i) + "]", rules)) return false;
      items.push_back(std::move(item));
    }
    out = std::move(items);
    return true;
  }
};

template <class T, class Compare>
struct JsonCodec<std::map<std::string, T, Compare>> {
  using Map = std::map<std::string, T, Compare>;
  static Json Write(const Map& m) {
    Json j = Json::object();
    for (const auto& [k, v] : m) j[k] = JsonCodec<T>::Write(v);
    return j;
  }
  // A map with one value of the wrong type is rejected whole.
  static bool Read(const Json& j, Map& out, JsonReadIssues& issues, const std::string& path,
                   const JsonValueRules& rules = JsonValueRules::Record()) {
    if (!j.is_object()) return false;
    Map items;
    for (auto it = j.begin(); it != j.end(); ++it) {
      T item{};
      if (!JsonCodec<T>::Read(it.value(), item, issues, path + "." + it.key(), rules)) return false;
      items.insert_or_assign(it.key(), std::move(item));
    }
    out = std::move(items);
    return true;
  }
};

template <JsonRecordType T>
struct JsonCodec<T> {
  static Json Write(const T& record) {
    Json j = Json::object();
    auto writer = [&j](const char* name, const auto& field) {
      using F = std::remove_cvref_t<decltype(field)>;
      j[name] = JsonCodec<F>::Write(field);
    };
    T::Fields(record, writer);
    return j;
  }
  // Reads every member it knows; a wrong member is reported and its field keeps its value.
  static bool Read(const Json& j, T& out, JsonReadIssues& issues, const std::string& path,
                   const JsonValueRules& rules = JsonValueRules::Record()) {
    if (!j.is_object()) return false;
    auto reader = [&](const char* name, auto& field) {
      auto it = j.find(name);
      if (it == j.end() || (rules.nullAsAbsent && it->is_null())) return;
      using F = std::remove_cvref_t<decltype(field)>;
      const std::string fieldPath = path.empty() ? std::string(name) : path + "." + name;
      if (!JsonCodec<F>::Read(*it, field, issues, fieldPath, rules)) issues.push_back(fieldPath);
    };
    T::Fields(out, reader);
    return true;
  }
};

// ---------------------------------------------------------------------------------------------
// Entry points
// ---------------------------------------------------------------------------------------------
template <class T>
Json ToJson(const T& value) {
  return JsonCodec<T>::Write(value);
}

// Reads a JSON value into `value`; false when the value itself has the wrong type. Members that
// could not be read are appended to `issues` (their fields keep their values).
template <class T>
[[nodiscard]] bool FromJson(const Json& json, T& value, JsonReadIssues& issues) {
  return JsonCodec<T>::Read(json, value, issues, std::string());
}
// The same under other value rules: JsonValueRules::Lenient() for answers of the server and
// the native side, which may write numbers as text ("12") and flags as numbers.
template <class T>
[[nodiscard]] bool FromJson(const Json& json, T& value, JsonReadIssues& issues, const JsonValueRules& rules) {
  return JsonCodec<T>::Read(json, value, issues, std::string(), rules);
}

// The JSON text of a value; never throws (text that is not UTF-8 is written with replacements).
std::string DumpJson(const Json& json);
// Parses a text; a discarded value (is_discarded()) when it is not JSON or nests deeper than
// kMaxJsonDepth.
Json ParseJson(std::string_view text);

// How deeply arrays and objects may nest in any JSON text the program reads. Readers of the
// parsed trees recurse, so a deeper text is refused before it is parsed.
inline constexpr int kMaxJsonDepth = 256;
// True when the text's arrays and objects nest deeper than maxDepth (strings are skipped; the
// text need not be valid JSON).
bool JsonTooDeep(std::string_view text, int maxDepth = kMaxJsonDepth);

}  // namespace engine
