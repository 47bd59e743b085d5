// Reading the SDK's JSON records by member name: an absent (or null) member keeps the
// record's initial value, a member of the wrong kind or out of range is an error that names
// it. Numbers written as text ("12") are read as numbers, and numbers and flags are read as
// text where a text is expected, as the SDK's server and native side may send either.
// Errors are thrown as JsonRead::Error inside a parse and caught by the record's loader,
// which logs them; nothing of this reaches the frame loop. A thin layer over the program's one
// set of value conversions (engine/core/JsonValue.h, lenient rules). Depends on nlohmann::json.
#pragma once

#include "engine/core/JsonRecord.h"
#include "engine/core/Money.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Mox::SDK::JsonRead {

using Json = nlohmann::ordered_json;

struct Error : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// ---- whole texts --------------------------------------------------------------------------------
// One JSON value from a text; throws Error with the parser's message.
Json Parse(std::string_view text);
// Throws Error unless the value is a JSON object.
void ExpectObject(const Json& value, std::string_view what);

// ---- single values ---------------------------------------------------------------------------------
bool ToBool(const Json& value, std::string_view what);
int ToInt(const Json& value, std::string_view what);
int64_t ToInt64(const Json& value, std::string_view what);
float ToFloat(const Json& value, std::string_view what);
double ToDouble(const Json& value, std::string_view what);
std::string ToText(const Json& value, std::string_view what);
// A cash amount: a decimal number rounded to the unit once; negative amounts are errors.
engine::Money ToMoney(const Json& value, std::string_view what);

// ---- members ----------------------------------------------------------------------------------------
// The member, or nullptr when it is absent or null.
const Json* Find(const Json& object, std::string_view name);

inline void Member(const Json& o, std::string_view name, bool& out) {
  if (const Json* v = Find(o, name)) out = ToBool(*v, name);
}
inline void Member(const Json& o, std::string_view name, int& out) {
  if (const Json* v = Find(o, name)) out = ToInt(*v, name);
}
inline void Member(const Json& o, std::string_view name, int64_t& out) {
  if (const Json* v = Find(o, name)) out = ToInt64(*v, name);
}
inline void Member(const Json& o, std::string_view name, float& out) {
  if (const Json* v = Find(o, name)) out = ToFloat(*v, name);
}
inline void Member(const Json& o, std::string_view name, double& out) {
  if (const Json* v = Find(o, name)) out = ToDouble(*v, name);
}
inline void Member(const Json& o, std::string_view name, std::string& out) {
  if (const Json* v = Find(o, name)) out = ToText(*v, name);
}
inline void Member(const Json& o, std::string_view name, engine::Money& out) {
  if (const Json* v = Find(o, name)) out = ToMoney(*v, name);
}
void Member(const Json& o, std::string_view name, std::vector<int>& out);
void Member(const Json& o, std::string_view name, std::vector<float>& out);
void Member(const Json& o, std::string_view name, std::vector<engine::Money>& out);
// An enumeration, written as its number.
template <class E>
requires std::is_enum_v<E>
void Member(const Json& o, std::string_view name, E& out) {
  int value = static_cast<int>(out);
  Member(o, name, value);
  out = static_cast<E>(value);
}
// A nested record: an object member holding its fields.
template <engine::JsonRecordType R>
void Member(const Json& o, std::string_view name, R& out);

// Every field a record lists in its static Fields(record, visitor) (the form of
// engine/core/JsonRecord.h), read by member name as Member reads it.
template <class R>
void Record(const Json& o, R& record) {
  auto visit = [&o](const char* name, auto& field) { Member(o, name, field); };
  R::Fields(record, visit);
}

template <engine::JsonRecordType R>
void Member(const Json& o, std::string_view name, R& out) {
  const Json* v = Find(o, name);
  if (!v) return;
  ExpectObject(*v, name);
  Record(*v, out);
}

// An array member whose elements `read` turns into records; absent keeps `out`.
template <class T>
void Array(const Json& o, std::string_view name, std::vector<T>& out, const std::function<T(const Json&)>& read) {
  const Json* v = Find(o, name);
  if (!v) return;
  if (!v->is_array()) throw Error(std::string(name) + ": expected an array");
  std::vector<T> items;
  items.reserve(v->size());
  for (const Json& element : *v) items.push_back(read(element));
  out = std::move(items);
}

// An array member of records (each element an object; errors name the element as
// "name[index]" and the member after it); absent keeps `out`.
template <engine::JsonRecordType T>
void RecordArray(const Json& o, std::string_view name, std::vector<T>& out) {
  size_t index = 0;
  Array<T>(o, name, out, [name, &index](const Json& element) {
    const std::string where = std::string(name) + "[" + std::to_string(index++) + "]";
    ExpectObject(element, where);
    T record;
    try {
      Record(element, record);
    } catch (const Error& e) {
      throw Error(where + "." + e.what());
    }
    return record;
  });
}

// An object member whose members are records by key (errors name the record as "name.key"
// and the member after it); absent
// keeps `out`, unless `required`.
template <class Map>
void RecordMap(const Json& o, std::string_view name, Map& out, bool required = false) {
  const Json* v = Find(o, name);
  if (!v) {
    if (required) throw Error(std::string(name) + ": missing");
    return;
  }
  ExpectObject(*v, name);
  for (auto it = v->begin(); it != v->end(); ++it) {
    const std::string where = std::string(name) + "." + it.key();
    ExpectObject(*it, where);
    typename Map::mapped_type record;
    try {
      Record(*it, record);
    } catch (const Error& e) {
      throw Error(where + "." + e.what());
    }
    out[it.key()] = std::move(record);
  }
}

}  // namespace Mox::SDK::JsonRead
