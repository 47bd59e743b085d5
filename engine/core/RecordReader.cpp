// The record reader's single values and texts, with the wording of its problems.
#include "engine/core/RecordReader.h"

#include "engine/core/MoneyJson.h"

#include <fmt/format.h>

namespace engine {

const std::string& RecordReader::error() const {
  // Lets error() hand back a reference even with no problem recorded. Otherwise the reference
  // points into problems_, so copy the text if more reads follow: a later problem can move the
  // vector's elements.
  static const std::string none;
  return problems_.empty() ? none : problems_.front();
}

// The constant false lets callers return this call directly. A strict reader that has already
// failed drops the text in Fail, yet the caller still gets false.
bool RecordReader::Problem(std::string_view what, std::string_view problem) {
  Fail(std::string(what) + ": " + std::string(problem));
  return false;
}

void RecordReader::Fail(std::string problem) {
  // A strict reader keeps its first problem only: what follows it was never read.
  if (Reading()) problems_.push_back(std::move(problem));
}

Json RecordReader::Parse(std::string_view text) {
  // Checked on the raw text, so one nested too deeply is refused before any value is built from
  // it.
  if (JsonTooDeep(text)) {
    Fail(fmt::format("the text nests deeper than {} levels", kMaxJsonDepth));
    return Json(Json::value_t::discarded);
  }
  // The parser's own message says where the text went wrong; it is caught here, at once.
  try {
    return Json::parse(text.begin(), text.end());
  } catch (const nlohmann::json::exception& e) {
    Fail(e.what());
  }
  // A discarded value is no object, so ExpectObject refuses it and Find returns nullptr; a caller
  // may pass it on without checking first.
  return Json(Json::value_t::discarded);
}

bool RecordReader::ExpectObject(const Json& value, std::string_view what) {
  if (value.is_object()) return true;
  return Problem(what, std::string("expected a JSON object, got ") + value.type_name());
}

const Json* RecordReader::Find(const Json& object, std::string_view name) {
  if (!object.is_object()) return nullptr;
  auto it = object.find(std::string(name));
  // Null is skipped here without asking rules_, unlike Lookup. The pointer returned leads into
  // `object` and lasts only as long as that member does.
  if (it == object.end() || it->is_null()) return nullptr;
  return &*it;
}

bool RecordReader::NumberProblem(const Json& v, std::string_view what, JsonValueProblem problem,
                                 std::string_view outOfRange) {
  switch (problem) {
    case JsonValueProblem::None:
      return true;
    case JsonValueProblem::NotWhole:
      return Problem(what, "expected a whole number");
    case JsonValueProblem::OutOfRange:
      return Problem(what, outOfRange);
    case JsonValueProblem::WrongKind:
      break;
  }
  // Worded apart because type_name() would call it "string".
  if (v.is_string()) return Problem(what, "expected a number, got text");
  return Problem(what, std::string("expected a number, got ") + v.type_name());
}

namespace {
// Converts into a local first, so a refused value leaves `out` untouched: a Money of 5 given -2
// gets OutOfRange and stays 5.
template <class T>
JsonValueProblem Read(const Json& v, T& out, const JsonValueRules& rules) {
  T value{};
  const JsonValueProblem problem = ReadJsonValue(v, value, rules);
  if (problem == JsonValueProblem::None) out = value;
  return problem;
}
}  // namespace

bool RecordReader::Value(const Json& v, std::string_view what, bool& out) {
  if (Read(v, out, rules_) == JsonValueProblem::None) return true;
  if (v.is_string()) return Problem(what, "expected a number, got text");
  return Problem(what, std::string("expected a flag, got ") + v.type_name());
}

// Enumerations come through here too, by way of the header's template.
bool RecordReader::Value(const Json& v, std::string_view what, int& out) {
  return NumberProblem(v, what, Read(v, out, rules_), "integer out of range");
}

bool RecordReader::Value(const Json& v, std::string_view what, int64_t& out) {
  return NumberProblem(v, what, Read(v, out, rules_), "integer out of range");
}

bool RecordReader::Value(const Json& v, std::string_view what, float& out) {
  return NumberProblem(v, what, Read(v, out, rules_), "number out of range");
}

bool RecordReader::Value(const Json& v, std::string_view what, double& out) {
  return NumberProblem(v, what, Read(v, out, rules_), "number out of range");
}

// With text allowed as numbers, "-3" is OutOfRange and gets this wording, while "abc" is WrongKind
// and becomes "expected a number, got text".
bool RecordReader::Value(const Json& v, std::string_view what, Money& out) {
  return NumberProblem(v, what, Read(v, out, rules_), "cash amount negative or out of range");
}

bool RecordReader::Value(const Json& v, std::string_view what, std::string& out) {
  if (Read(v, out, rules_) == JsonValueProblem::None) return true;
  return Problem(what, std::string("expected a text, got ") + v.type_name());
}

}  // namespace engine
