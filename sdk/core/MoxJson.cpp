// Member readers for the SDK's JSON records: the program's value conversions (lenient rules)
// with the SDK's error texts, thrown.
#include "sdk/core/MoxJson.h"

#include "engine/core/JsonRecord.h"
#include "engine/core/JsonValue.h"
#include "engine/core/MoneyJson.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <limits>

namespace Mox::SDK::JsonRead {

namespace {

// Every reader's error goes through here, so messages share the form "what: problem", which lets
// the outer readers prepend the record's own name. Being noreturn, it lets callers end on it
// without a return value.
[[noreturn]] void Fail(std::string_view what, std::string_view problem) {
  throw Error(std::string(what) + ": " + std::string(problem));
}

// One rule set for flags, numbers, money and texts, so a value is judged equally leniently
// whichever reader meets it.
constexpr engine::JsonValueRules kRules = engine::JsonValueRules::Lenient();

// The SDK's wording of a number that could not be read.
[[noreturn]] void FailNumber(const Json& v, std::string_view what, engine::JsonValueProblem problem,
                             std::string_view outOfRange) {
  // Neither case needs a break, because Fail throws and never returns.
  switch (problem) {
    case engine::JsonValueProblem::NotWhole:
      Fail(what, "expected a whole number");
    case engine::JsonValueProblem::OutOfRange:
      Fail(what, outOfRange);
    default:
      break;
  }
  // Text is reported apart from the other kinds, which are named by the JSON library's
  // type_name().
  if (v.is_string()) Fail(what, "expected a number, got text");
  Fail(what, std::string("expected a number, got ") + v.type_name());
}

// Shared by all numeric readers and ToMoney. The caller supplies the out-of-range wording because
// it depends on T: for money it also covers negative amounts.
template <class T>
T Number(const Json& v, std::string_view what, std::string_view outOfRange) {
  T out{};
  const auto problem = engine::ReadJsonValue(v, out, kRules);
  if (problem != engine::JsonValueProblem::None) FailNumber(v, what, problem, outOfRange);
  return out;
}

}  // namespace

Json Parse(std::string_view text) {
  // Depth is measured on the raw text, before any tree is built from it.
  if (engine::JsonTooDeep(text))
    throw Error(fmt::format("the text nests deeper than {} levels", engine::kMaxJsonDepth));
  try {
    return Json::parse(text.begin(), text.end());
  } catch (const nlohmann::json::exception& e) {
    // The library's exception becomes Error, so a loader has one type to catch.
    throw Error(e.what());
  }
}

void ExpectObject(const Json& value, std::string_view what) {
  if (!value.is_object()) Fail(what, std::string("expected a JSON object, got ") + value.type_name());
}

const Json* Find(const Json& object, std::string_view name) {
  // A value that is not an object counts as having no members, so fields read from it silently
  // keep their initial values. Callers that need an object call ExpectObject first.
  if (!object.is_object()) return nullptr;
  auto it = object.find(std::string(name));
  if (it == object.end() || it->is_null()) return nullptr;
  // Points into `object`, so it is valid only while that object lives and is not changed.
  return &*it;
}

bool ToBool(const Json& v, std::string_view what) {
  bool out = false;
  if (engine::ReadJsonValue(v, out, kRules) == engine::JsonValueProblem::None) return out;
  // Unreadable text is described as a failed number here too, as in FailNumber; other kinds are
  // reported as a failed flag.
  if (v.is_string()) Fail(what, "expected a number, got text");
  Fail(what, std::string("expected a flag, got ") + v.type_name());
}

int ToInt(const Json& v, std::string_view what) { return Number<int>(v, what, "integer out of range"); }
int64_t ToInt64(const Json& v, std::string_view what) { return Number<int64_t>(v, what, "integer out of range"); }
float ToFloat(const Json& v, std::string_view what) { return Number<float>(v, what, "number out of range"); }
double ToDouble(const Json& v, std::string_view what) { return Number<double>(v, what, "number out of range"); }

engine::Money ToMoney(const Json& v, std::string_view what) {
  return Number<engine::Money>(v, what, "cash amount negative or out of range");
}

std::string ToText(const Json& v, std::string_view what) {
  std::string out;
  if (engine::ReadJsonValue(v, out, kRules) == engine::JsonValueProblem::None) return out;
  Fail(what, std::string("expected a text, got ") + v.type_name());
}

void Member(const Json& o, std::string_view name, std::vector<int>& out) {
  const Json* v = Find(o, name);
  if (!v) return;
  if (!v->is_array()) Fail(name, "expected an array");
  // Elements are collected aside and moved over at the end, so one bad element throws with `out`
  // untouched. An empty array does replace `out` with an empty vector, whereas an absent member
  // keeps it.
  std::vector<int> items;
  items.reserve(v->size());
  for (const Json& e : *v) items.push_back(ToInt(e, name));
  out = std::move(items);
}

void Member(const Json& o, std::string_view name, std::vector<engine::Money>& out) {
  const Json* v = Find(o, name);
  if (!v) return;
  if (!v->is_array()) Fail(name, "expected an array");
  std::vector<engine::Money> items;
  items.reserve(v->size());
  // The error carries the array's name without an index, and a single negative amount rejects the
  // whole array.
  for (const Json& e : *v) items.push_back(ToMoney(e, name));
  out = std::move(items);
}

void Member(const Json& o, std::string_view name, std::vector<float>& out) {
  const Json* v = Find(o, name);
  if (!v) return;
  if (!v->is_array()) Fail(name, "expected an array");
  // Filled aside for the same reason as in the int overload: `out` changes completely or not at
  // all.
  std::vector<float> items;
  items.reserve(v->size());
  for (const Json& e : *v) items.push_back(ToFloat(e, name));
  out = std::move(items);
}

}  // namespace Mox::SDK::JsonRead
