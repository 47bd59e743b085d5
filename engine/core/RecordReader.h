// The one reader of JSON records and tables by member name, below the framework, the SDK and
// the game. It never throws: every member that cannot be read becomes a problem that names it
// ("Withdraws[1].Cash: cash amount negative or out of range"), and how the reader goes on is
// its leniency, given when it is made:
//
//   Strict   shipped tables and answers: the first problem refuses the whole read; later
//            reads do nothing, and error() names the row and member that failed.
//   Lenient  stored records: a member that cannot be read keeps its default and the reader
//            goes on; problems() lists every one, so the caller can keep the whole stored
//            text under its backup key before the defaults are written over it.
//
//   engine::RecordReader r(engine::Leniency::Strict);
//   r.ExpectObject(root, "SlotConfig");
//   r.RecordArray(root, "Rells", config.Rells);
//   r.Required(general, "Row", config.row);
//   if (!r.ok()) engine::Log::Errorf("...: {}", r.error());
//
// Single values are converted by engine/core/JsonValue.h under the reader's value rules
// (JsonValueRules::Lenient() by default: numbers may come as text, null counts as absent).
// Records list their fields with a static Fields(record, visitor), as for engine/core/JsonRecord.h.
#pragma once

#include "engine/core/JsonRecord.h"
#include "engine/core/JsonValue.h"
#include "engine/core/Money.h"
#include "engine/core/MoneyJson.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

enum class Leniency {
  Strict,   // the first problem refuses the read
  Lenient,  // a member that cannot be read keeps its default; the read goes on
};

class RecordReader {
 public:
  explicit RecordReader(Leniency leniency, JsonValueRules rules = JsonValueRules::Lenient())
      : leniency_(leniency), rules_(rules) {}

  Leniency leniency() const { return leniency_; }
  // No problem so far.
  bool ok() const { return problems_.empty(); }
  // The first problem ("" when there is none).
  const std::string& error() const;
  // Every problem, in the order they were met (one at most for a strict reader).
  const std::vector<std::string>& problems() const { return problems_; }

  // ---- whole texts and values ------------------------------------------------------------------
  // The JSON value of a text; a discarded value and a problem (the parser's message) when the
  // text is not JSON or nests deeper than kMaxJsonDepth.
  Json Parse(std::string_view text);
  // True when the value is a JSON object; otherwise a problem "what: expected a JSON object, got <kind>".
  bool ExpectObject(const Json& value, std::string_view what);
  // The member, or nullptr when it is absent or null (whatever the rules).
  static const Json* Find(const Json& object, std::string_view name);
  // A problem found by the caller's own checks, named as the caller words it.
  void Fail(std::string problem);
  // Whether reads still take effect: always for a lenient reader, until the first problem for
  // a strict one.
  bool Reading() const { return leniency_ == Leniency::Lenient || ok(); }

  // ---- single values (`what` names the value in a problem) --------------------------------------
  bool Value(const Json& v, std::string_view what, bool& out);
  bool Value(const Json& v, std::string_view what, int& out);
  bool Value(const Json& v, std::string_view what, int64_t& out);
  bool Value(const Json& v, std::string_view what, float& out);
  bool Value(const Json& v, std::string_view what, double& out);
  bool Value(const Json& v, std::string_view what, std::string& out);
  // A cash amount: a decimal number rounded to the unit once; negative amounts are refused.
  bool Value(const Json& v, std::string_view what, Money& out);
  // An enumeration, written as its number.
  template <class E>
  requires std::is_enum_v<E>
  bool Value(const Json& v, std::string_view what, E& out) {
    int value = static_cast<int>(out);
    if (!Value(v, what, value)) return false;
    out = static_cast<E>(value);
    return true;
  }
  // A list of single values; one element that cannot be read refuses the list (it keeps `out`).
  template <class T>
  bool Value(const Json& v, std::string_view what, std::vector<T>& out) {
    if (!v.is_array()) return Problem(what, "expected an array");
    std::vector<T> items;
    items.reserve(v.size());
    for (const Json& e : v) {
      T item{};
      if (!Value(e, what, item)) return false;
      items.push_back(std::move(item));
    }
    out = std::move(items);
    return true;
  }
  // A nested record: an object holding its fields.
  template <JsonRecordType R>
  bool Value(const Json& v, std::string_view what, R& out) {
    if (!ExpectObject(v, what)) return false;
    const size_t before = problems_.size();
    Record(v, out);
    return problems_.size() == before;
  }

  // ---- members -------------------------------------------------------------------------------
  // An absent (or null) member leaves `out` as it is; one that cannot be read is a problem
  // (and, leniently, leaves `out` as it is too).
  template <class T>
  void Member(const Json& object, std::string_view name, T& out) {
    if (!Reading()) return;
    if (const Json* v = Lookup(object, name)) (void)Value(*v, name, out);
  }
  // The same, and an absent member is a problem "name: missing".
  template <class T>
  void Required(const Json& object, std::string_view name, T& out) {
    if (!Reading()) return;
    if (const Json* v = Lookup(object, name))
      (void)Value(*v, name, out);
    else
      (void)Problem(name, "missing");
  }
  // Every field a record lists in its static Fields(record, visitor), read as Member reads it.
  template <class R>
  void Record(const Json& object, R& record) {
    auto visit = [this, &object](const char* name, auto& field) { this->Member(object, name, field); };
    R::Fields(record, visit);
  }
  // Every field of a stored record, by the record codec (engine/core/JsonRecord.h) under the
  // reader's rules: a list keeps the elements it can read, a member that cannot be read keeps
  // its default, and each such member is a problem that is its path alone ("items[2].count").
  template <JsonRecordType R>
  void Fields(const Json& object, R& record) {
    if (!Reading()) return;
    JsonReadIssues issues;
    if (!JsonCodec<R>::Read(object, record, issues, std::string(), rules_)) {
      Fail(std::string("expected a JSON object, got ") + object.type_name());
      return;
    }
    for (std::string& issue : issues) Fail(std::move(issue));
  }
  // An array member whose elements `read` turns into values (false, or a problem it reports,
  // refuses the element); absent keeps `out`, and so does an array with an element refused.
  template <class T>
  void Array(const Json& object, std::string_view name, std::vector<T>& out,
             const std::function<bool(RecordReader&, const Json&, T&)>& read) {
    Elements<T>(object, name, out,
                [&read](RecordReader& r, const Json& element, size_t, T& item) { return read(r, element, item); });
  }
  // An array member of records, each element an object; problems inside an element are named
  // "name[index]." and the member.
  template <JsonRecordType T>
  void RecordArray(const Json& object, std::string_view name, std::vector<T>& out) {
    Elements<T>(object, name, out, [name](RecordReader& r, const Json& element, size_t index, T& record) {
      const std::string where = std::string(name) + "[" + std::to_string(index) + "]";
      if (!r.ExpectObject(element, where)) return false;
      return r.Within(where, [&] { r.Record(element, record); });
    });
  }
  // An object member whose members are records by key, named "name.key." in problems; absent
  // keeps `out`, unless `required`. Leniently, a record that cannot be read is left out.
  template <class Map>
  void RecordMap(const Json& object, std::string_view name, Map& out, bool required = false) {
    if (!Reading()) return;
    const Json* v = Lookup(object, name);
    if (!v) {
      if (required) (void)Problem(name, "missing");
      return;
    }
    if (!ExpectObject(*v, name)) return;
    for (auto it = v->begin(); it != v->end() && Reading(); ++it) {
      const std::string where = std::string(name) + "." + it.key();
      if (!ExpectObject(*it, where)) continue;
      typename Map::mapped_type record{};
      if (Within(where, [&] { Record(*it, record); })) out[it.key()] = std::move(record);
    }
  }

 private:
  template <class T, class Read>
  void Elements(const Json& object, std::string_view name, std::vector<T>& out, Read&& read) {
    if (!Reading()) return;
    const Json* v = Lookup(object, name);
    if (!v) return;
    if (!v->is_array()) {
      (void)Problem(name, "expected an array");
      return;
    }
    std::vector<T> items;
    items.reserve(v->size());
    bool whole = true;
    for (size_t i = 0; i < v->size() && Reading(); ++i) {
      T item{};
      const size_t before = problems_.size();
      if (!read(*this, (*v)[i], i, item) || problems_.size() != before) {
        whole = false;
        continue;
      }
      items.push_back(std::move(item));
    }
    if (whole && Reading()) out = std::move(items);
  }
  // The member; a null one counts as absent only when the rules say so (otherwise it is a value
  // of the wrong kind).
  const Json* Lookup(const Json& object, std::string_view name) const {
    if (!object.is_object()) return nullptr;
    auto it = object.find(std::string(name));
    if (it == object.end() || (rules_.nullAsAbsent && it->is_null())) return nullptr;
    return &*it;
  }
  // Runs `read`, naming the problems it finds inside `where` ("where." in front); true when it
  // found none.
  template <class F>
  bool Within(const std::string& where, F&& read) {
    const size_t before = problems_.size();
    read();
    for (size_t i = before; i < problems_.size(); ++i) problems_[i] = where + "." + problems_[i];
    return problems_.size() == before;
  }
  // A problem "what: problem"; always false.
  bool Problem(std::string_view what, std::string_view problem);
  bool NumberProblem(const Json& v, std::string_view what, JsonValueProblem problem, std::string_view outOfRange);

  Leniency leniency_;
  JsonValueRules rules_;
  std::vector<std::string> problems_;
};

}  // namespace engine
