// Table overrides and sweeps of the simulator.
#include "TableOverride.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

// Takes the text as a number only when strtod consumes all of it, so "12x" fails, as do empty
// text, "nan", "inf" and a value that overflows to infinity.
std::optional<double> Number(std::string_view text) {
  const std::string s(text);
  if (s.empty()) return std::nullopt;
  char* end = nullptr;
  const double v = std::strtod(s.c_str(), &end);
  if (end != s.c_str() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

// A whole-number member takes only whole numbers, while a fractional one takes both: 5 may replace
// 2.5, but 2.5 may not replace 5. Numbers are tested before type() because the library stores
// signed, unsigned and floating values as different types.
bool SameKind(const Json& old, const Json& value) {
  if (old.is_number() && value.is_number()) return !old.is_number_integer() || value.is_number_integer();
  return old.type() == value.type();
}

std::string KindName(const Json& v) {
  if (v.is_number_integer()) return "a whole number";
  if (v.is_number()) return "a number";
  return v.type_name();
}

}  // namespace

// Splits at the first and the last dot, so a row name may itself hold dots: "A.b.c.D" gives table
// "A", row "b.c", member "D". The tests reject fewer than two dots and an empty table, row or
// member.
std::optional<TableValuePath> ParseTableValuePath(std::string_view text, std::string& error) {
  const size_t first = text.find('.');
  const size_t last = text.rfind('.');
  if (first == std::string_view::npos || first == last || first == 0 || last + 1 >= text.size() || last == first + 1) {
    error = fmt::format("'{}' is not TABLE.ROW.MEMBER", text);
    return std::nullopt;
  }
  return TableValuePath{std::string(text.substr(0, first)), std::string(text.substr(first + 1, last - first - 1)),
                        std::string(text.substr(last + 1))};
}

std::optional<TableSet> ParseTableSet(std::string_view text, std::string& error) {
  // The first '=' splits, so the value may contain more of them.
  const size_t eq = text.find('=');
  if (eq == std::string_view::npos) {
    error = fmt::format("'{}' is not TABLE.ROW.MEMBER=VALUE", text);
    return std::nullopt;
  }
  auto path = ParseTableValuePath(text.substr(0, eq), error);
  if (!path) return std::nullopt;
  const std::string valueText(text.substr(eq + 1));
  // With exceptions off, bad JSON comes back as a discarded value. So 5 becomes a number, true a
  // boolean and gold a string; a string of digits needs its JSON quotes.
  Json value = Json::parse(valueText, nullptr, false);
  if (value.is_discarded()) value = valueText;  // plain text, as for an icon name
  return TableSet{*path, std::move(value)};
}

std::optional<TableSweep> ParseTableSweep(std::string_view text, std::string& error) {
  const size_t eq = text.find('=');
  const std::string_view range = eq == std::string_view::npos ? std::string_view() : text.substr(eq + 1);
  const size_t c1 = range.find(':');
  // Only the first two colons split. A third one lands in STEP, where Number refuses it.
  const size_t c2 = c1 == std::string_view::npos ? c1 : range.find(':', c1 + 1);
  if (eq == std::string_view::npos || c2 == std::string_view::npos) {
    error = fmt::format("'{}' is not TABLE.ROW.MEMBER=FROM:TO:STEP", text);
    return std::nullopt;
  }
  auto path = ParseTableValuePath(text.substr(0, eq), error);
  if (!path) return std::nullopt;
  const auto from = Number(range.substr(0, c1));
  const auto to = Number(range.substr(c1 + 1, c2 - c1 - 1));
  const auto step = Number(range.substr(c2 + 1));
  if (!from || !to || !step) {
    error = fmt::format("'{}': FROM, TO and STEP must be numbers", text);
    return std::nullopt;
  }
  if (*step <= 0 || *to < *from) {
    error = fmt::format("'{}': needs FROM <= TO and a positive STEP", text);
    return std::nullopt;
  }
  TableSweep sweep{*path, *from, *to, *step};
  // The count is checked in floating point, before any list is built, so a tiny STEP cannot
  // overflow an integer. 0:1:0.25 counts as 1 / 0.25 + 1 = 5 values.
  if ((*to - *from) / *step + 1 > static_cast<double>(TableSweep::kMaxValues)) {
    error = fmt::format("'{}': more than {} values", text, TableSweep::kMaxValues);
    return std::nullopt;
  }
  return sweep;
}

std::vector<double> TableSweep::Values() const {
  std::vector<double> values;
  // The small tolerance keeps TO in the list despite rounding: for 0:0.3:0.1 the last value
  // computes as slightly more than 0.3 and would otherwise be dropped.
  const double eps = step * 1e-9;
  for (size_t i = 0; i < kMaxValues; ++i) {
    // Multiplying from the start, instead of adding STEP each time, keeps rounding errors from
    // piling up.
    const double v = from + static_cast<double>(i) * step;
    if (v > to + eps) break;
    // Printed values stay clean: 0.1 * 3 reads as 0.3.
    values.push_back(std::round(v * 1e9) / 1e9);
  }
  return values;
}

TableSet SweepSet(const TableSweep& sweep, double value) {
  Json json = value;
  // Whole values become JSON integers, since SameKind refuses a floating 3.0 for a whole-number
  // member. Below 9e15 a double still holds whole numbers exactly, so the cast loses nothing.
  if (value == std::trunc(value) && std::fabs(value) < 9e15) json = static_cast<int64_t>(value);
  return TableSet{sweep.path, json};
}

// Changes one existing member in place and never adds a row or member, so a misspelled name is an
// error. On failure the table is left as it was.
bool ApplyTableSet(Json& table, const TableSet& set, std::string& error) {
  Json* row = nullptr;
  if (table.is_object()) {
    auto it = table.find(set.path.row);
    if (it != table.end()) row = &*it;
  } else if (table.is_array()) {
    // In an array the row is a zero-based index: "2" is the third row. Sign, fraction and size are
    // checked on the double, before the cast to size_t.
    const auto index = Number(set.path.row);
    if (index && *index >= 0 && *index == std::trunc(*index) && *index < static_cast<double>(table.size()))
      row = &table[static_cast<size_t>(*index)];
  }
  if (!row || !row->is_object()) {
    error = fmt::format("{}: the table {} has no row \"{}\"", set.path.Text(), set.path.table, set.path.row);
    return false;
  }
  auto member = row->find(set.path.member);
  if (member == row->end()) {
    error = fmt::format("{}: the row \"{}\" has no member \"{}\"", set.path.Text(), set.path.row, set.path.member);
    return false;
  }
  if (!SameKind(*member, set.value)) {
    error = fmt::format("{}: expected {}, got {}", set.path.Text(), KindName(*member), KindName(set.value));
    return false;
  }
  *member = set.value;
  return true;
}

std::optional<TableVariant> TableVariant::Make(const fs::path& base, const std::vector<TableSet>& sets,
                                               std::string& error) {
  // mkdtemp overwrites the six X characters in this string with the unique part of the folder's
  // name.
  std::string pattern = (fs::temp_directory_path() / "bingo-sim-tables-XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    error = "cannot make a folder for the tables";
    return std::nullopt;
  }
  // From here the variant owns the folder, so each early return below removes it through the
  // destructor.
  TableVariant variant{fs::path(pattern)};
  std::error_code ec;
  fs::create_directories(variant.root_ / "Config", ec);
  for (const auto& entry : fs::directory_iterator(base / "Config", ec))
    if (entry.is_regular_file()) fs::copy_file(entry.path(), variant.root_ / "Config" / entry.path().filename(), ec);
  if (ec) {
    error = fmt::format("cannot copy the tables of {}: {}", (base / "Config").string(), ec.message());
    return std::nullopt;
  }
  // Everything else of the folder (the SDK's tables among it) is seen through links.
  for (const auto& entry : fs::directory_iterator(base, ec)) {
    // Config already exists here as a real folder of copies, so that the edits below do not reach
    // the base tables through a link.
    if (entry.path().filename() == "Config") continue;
    // The target must be absolute, because a relative link would be resolved from the temporary
    // folder.
    fs::create_symlink(fs::absolute(entry.path()), variant.root_ / entry.path().filename(), ec);
    if (ec) {
      error = fmt::format("cannot link {}: {}", entry.path().string(), ec.message());
      return std::nullopt;
    }
  }
  // Each set reads the file again after the previous one has written it, so several sets on one
  // table add up, and a later set sees the earlier result.
  for (const TableSet& set : sets) {
    const fs::path file = variant.root_ / "Config" / (set.path.table + ".json");
    std::ifstream in(file);
    if (!in) {
      error = fmt::format("{}: there is no table Config/{}", set.path.Text(), set.path.table);
      return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    Json table = Json::parse(text.str(), nullptr, false);
    if (table.is_discarded()) {
      error = fmt::format("{}: Config/{} is not JSON", set.path.Text(), set.path.table);
      return std::nullopt;
    }
    if (!ApplyTableSet(table, set, error)) return std::nullopt;
    std::ofstream out(file, std::ios::trunc);
    out << table.dump(2);
    if (!out) {
      error = fmt::format("cannot write {}", file.string());
      return std::nullopt;
    }
  }
  return variant;
}

TableVariant::~TableVariant() {
  if (root_.empty()) return;
  std::error_code ec;
  // remove_all deletes the links themselves and does not follow them, so the base folder's files
  // stay. The error code form keeps the destructor from throwing on a file system error.
  fs::remove_all(root_, ec);
}
