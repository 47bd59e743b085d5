// Member readers for the SDK's JSON records, with range checks before every narrowing.
#include "sdk/core/MoxJson.h"

#include "engine/core/JsonRecord.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <limits>

namespace Mox::SDK::JsonRead {

namespace {

[[noreturn]] void Fail(std::string_view what, std::string_view problem) {
  throw Error(std::string(what) + ": " + std::string(problem));
}

// A number from text, for members the other side wrote as "12" or "0.5".
double NumberFromText(const std::string& s, std::string_view what) {
  double d = 0;
  const char* first = s.data();
  const char* last = s.data() + s.size();
  while (first < last && *first == ' ') ++first;
  while (last > first && last[-1] == ' ') --last;
  if (first < last && *first == '+') ++first;
  const auto res = std::from_chars(first, last, d);
  if (first == last || res.ec != std::errc() || res.ptr != last) Fail(what, "expected a number, got text");
  return d;
}

// The value as a double, exactly for integers that fit, for range-checked narrowing.
long double Numeric(const Json& v, std::string_view what) {
  if (v.is_number_integer() && !v.is_number_unsigned()) return static_cast<long double>(v.get<int64_t>());
  if (v.is_number_unsigned()) return static_cast<long double>(v.get<uint64_t>());
  if (v.is_number_float()) return static_cast<long double>(v.get<double>());
  if (v.is_string()) return static_cast<long double>(NumberFromText(v.get_ref<const std::string&>(), what));
  Fail(what, std::string("expected a number, got ") + v.type_name());
}

template <class I>
I Integer(const Json& v, std::string_view what) {
  if (v.is_number_integer() && !v.is_number_unsigned()) {
    const int64_t i = v.get<int64_t>();
    if (i < static_cast<int64_t>(std::numeric_limits<I>::min()) ||
        i > static_cast<int64_t>(std::numeric_limits<I>::max()))
      Fail(what, "integer out of range");
    return static_cast<I>(i);
  }
  if (v.is_number_unsigned()) {
    const uint64_t u = v.get<uint64_t>();
    if (u > static_cast<uint64_t>(std::numeric_limits<I>::max())) Fail(what, "integer out of range");
    return static_cast<I>(u);
  }
  const long double d = Numeric(v, what);
  if (!std::isfinite(d) || d != std::floor(d)) Fail(what, "expected a whole number");
  // Both bounds are exact in long double; the maximum + 1 is a power of two.
  const long double lo = static_cast<long double>(std::numeric_limits<I>::min());
  const long double hiExclusive = static_cast<long double>(std::numeric_limits<I>::max()) + 1.0L;
  if (d < lo || d >= hiExclusive) Fail(what, "integer out of range");
  return static_cast<I>(d);
}

}  // namespace

Json Parse(std::string_view text) {
  if (engine::JsonTooDeep(text)) throw Error(fmt::format("the text nests deeper than {} levels", engine::kMaxJsonDepth));
  try {
    return Json::parse(text.begin(), text.end());
  } catch (const nlohmann::json::exception& e) {
    throw Error(e.what());
  }
}

void ExpectObject(const Json& value, std::string_view what) {
  if (!value.is_object()) Fail(what, std::string("expected a JSON object, got ") + value.type_name());
}

const Json* Find(const Json& object, std::string_view name) {
  if (!object.is_object()) return nullptr;
  auto it = object.find(std::string(name));
  if (it == object.end() || it->is_null()) return nullptr;
  return &*it;
}

bool ToBool(const Json& v, std::string_view what) {
  if (v.is_boolean()) return v.get<bool>();
  if (v.is_string()) {
    const std::string& s = v.get_ref<const std::string&>();
    if (s == "true" || s == "True") return true;
    if (s == "false" || s == "False") return false;
  }
  if (v.is_number() || v.is_string()) return Numeric(v, what) != 0;
  Fail(what, std::string("expected a flag, got ") + v.type_name());
}

int ToInt(const Json& v, std::string_view what) { return Integer<int>(v, what); }
int64_t ToInt64(const Json& v, std::string_view what) { return Integer<int64_t>(v, what); }

float ToFloat(const Json& v, std::string_view what) {
  const long double d = Numeric(v, what);
  if (!std::isfinite(d) || std::fabs(d) > static_cast<long double>(std::numeric_limits<float>::max()))
    Fail(what, "number out of range");
  return static_cast<float>(d);
}

double ToDouble(const Json& v, std::string_view what) {
  const long double d = Numeric(v, what);
  if (!std::isfinite(d) || std::fabs(d) > static_cast<long double>(std::numeric_limits<double>::max()))
    Fail(what, "number out of range");
  return static_cast<double>(d);
}

std::string ToText(const Json& v, std::string_view what) {
  if (v.is_string()) return v.get<std::string>();
  if (v.is_number() || v.is_boolean()) return v.dump();
  Fail(what, std::string("expected a text, got ") + v.type_name());
}

void Member(const Json& o, std::string_view name, std::vector<int>& out) {
  const Json* v = Find(o, name);
  if (!v) return;
  if (!v->is_array()) Fail(name, "expected an array");
  std::vector<int> items;
  items.reserve(v->size());
  for (const Json& e : *v) items.push_back(ToInt(e, name));
  out = std::move(items);
}

}  // namespace Mox::SDK::JsonRead
