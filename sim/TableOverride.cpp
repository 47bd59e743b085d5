// Table overrides and sweeps of the simulator.
#include "sim/TableOverride.h"

#include "engine/assets/Assets.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

// The whole text must be one finite number. The view is copied because strtod needs a terminated
// string, and the end pointer rejects leftovers such as "5x" or "1:2". Text like "inf", or an
// overflowing "1e999", fails the isfinite test.
std::optional<double> Number(std::string_view text) {
  const std::string s(text);
  if (s.empty()) return std::nullopt;
  char* end = nullptr;
  const double v = std::strtod(s.c_str(), &end);
  if (end != s.c_str() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

// A whole-number member takes only whole numbers, while a fractional one also takes whole ones: 3
// may replace 2.5, but 2.5 may not replace 3. Numbers are handled before the type comparison
// because the JSON library has separate types for signed, unsigned and floating values, so
// replacing 5 with -3 would otherwise be refused.
bool SameKind(const Json& old, const Json& value) {
  if (old.is_number() && value.is_number()) return !old.is_number_integer() || value.is_number_integer();
  return old.type() == value.type();
}

std::string KindName(const Json& v) {
  // This has to come before the is_number test, which is true for whole numbers too.
  if (v.is_number_integer()) return "a whole number";
  if (v.is_number()) return "a number";
  return v.type_name();
}

}  // namespace

std::string TableValuePath::Text() const {
  return table + "." + row + "." + member + (index ? fmt::format("[{}]", *index) : std::string());
}

// A bare name gets the Config folder, so "T" becomes "Config/T", while a name with a slash is
// taken as relative to the resources root. The ".json" ending is added later, in
// TableVariant::Make.
std::string TableValuePath::Asset() const { return table.find('/') == std::string::npos ? "Config/" + table : table; }

// Splits at the first and the last dot, so only the row part may hold dots: "T.a.b.c[2]" gives
// table "T", row "a.b", member "c" and index 2. ApplyTableSet later decides whether "a.b" is one
// key or two nested steps.
std::optional<TableValuePath> ParseTableValuePath(std::string_view text, std::string& error) {
  const size_t first = text.find('.');
  const size_t last = text.rfind('.');
  // Refuses, in order: no dot, a single dot, an empty table, an empty member and an empty row (two
  // adjacent dots).
  if (first == std::string_view::npos || first == last || first == 0 || last + 1 >= text.size() || last == first + 1) {
    error = fmt::format("'{}' is not TABLE.ROW.MEMBER", text);
    return std::nullopt;
  }
  TableValuePath path{std::string(text.substr(0, first)), std::string(text.substr(first + 1, last - first - 1)),
                      std::string(text.substr(last + 1)), std::nullopt};
  // The table name becomes part of a file path that TableVariant::Make reads and rewrites, so a
  // name that IsSafePath refuses must stop here.
  if (!engine::Assets::IsSafePath(path.table)) {
    error = fmt::format("'{}': TABLE must be a file inside the resources folder", text);
    return std::nullopt;
  }
  if (const size_t open = path.member.find('['); open != std::string::npos) {
    // For a member ending in "[" the length wraps round to a huge value, but the start is then
    // exactly the end of the string, so substr yields no digits and the check below refuses it.
    const std::string digits = path.member.substr(open + 1, path.member.size() - open - 2);
    // At most nine digits, so stoul cannot overflow. "c[1][2]" fails here as well, because the
    // text between the first "[" and the final character is "1][2".
    const bool whole =
        !digits.empty() && digits.size() <= 9 && digits.find_first_not_of("0123456789") == std::string::npos;
    if (open == 0 || path.member.back() != ']' || !whole) {
      error = fmt::format("'{}' is not TABLE.ROW.MEMBER or TABLE.ROW.MEMBER[INDEX]", text);
      return std::nullopt;
    }
    path.index = static_cast<size_t>(std::stoul(digits));
    path.member.resize(open);
  }
  return path;
}

// Splits at the first "=", so the value may itself contain that sign.
std::optional<TableSet> ParseTableSet(std::string_view text, std::string& error) {
  const size_t eq = text.find('=');
  if (eq == std::string_view::npos) {
    error = fmt::format("'{}' is not TABLE.ROW.MEMBER=VALUE", text);
    return std::nullopt;
  }
  auto path = ParseTableValuePath(text.substr(0, eq), error);
  if (!path) return std::nullopt;
  const std::string valueText(text.substr(eq + 1));
  // Parsed without exceptions; bad JSON comes back as a discarded value. So 5 is a number, true a
  // boolean, and an unquoted word becomes a string. A mistyped number also turns into a string,
  // which SameKind then refuses on a numeric member.
  Json value = Json::parse(valueText, nullptr, false);
  if (value.is_discarded()) value = valueText;  // plain text, as for an icon name
  return TableSet{*path, std::move(value)};
}

std::optional<TableSweep> ParseTableSweep(std::string_view text, std::string& error) {
  const size_t eq = text.find('=');
  const std::string_view range = eq == std::string_view::npos ? std::string_view() : text.substr(eq + 1);
  const size_t c1 = range.find(':');
  const size_t c2 = c1 == std::string_view::npos ? c1 : range.find(':', c1 + 1);
  if (eq == std::string_view::npos || c2 == std::string_view::npos) {
    error = fmt::format("'{}' is not TABLE.ROW.MEMBER=FROM:TO:STEP", text);
    return std::nullopt;
  }
  auto path = ParseTableValuePath(text.substr(0, eq), error);
  if (!path) return std::nullopt;
  const auto from = Number(range.substr(0, c1));
  const auto to = Number(range.substr(c1 + 1, c2 - c1 - 1));
  // STEP takes everything after the second colon, so a third colon makes Number fail.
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
  // The count is compared as a double, so an enormous range is refused before anything is
  // converted to an integer. 0:1:0.25 counts as 1 / 0.25 + 1 = 5 values.
  if ((*to - *from) / *step + 1 > static_cast<double>(TableSweep::kMaxValues)) {
    error = fmt::format("'{}': more than {} values", text, TableSweep::kMaxValues);
    return std::nullopt;
  }
  return sweep;
}

// Each value is computed from its index rather than by repeated addition, so rounding errors do
// not build up. TO is included only when a step lands on it: 0:1:0.4 gives 0, 0.4 and 0.8.
std::vector<double> TableSweep::Values() const {
  std::vector<double> values;
  // The tolerance keeps the end value. For 0:0.3:0.1 the last product is 0.30000000000000004,
  // which is above 0.3 and would be dropped without it.
  const double eps = step * 1e-9;
  for (size_t i = 0; i < kMaxValues; ++i) {
    const double v = from + static_cast<double>(i) * step;
    if (v > to + eps) break;
    // Printed values stay clean: 0.1 * 3 reads as 0.3.
    values.push_back(std::round(v * 1e9) / 1e9);
  }
  return values;
}

TableSet SweepSet(const TableSweep& sweep, double value) {
  Json json = value;
  // Whole values are stored as integers so that SameKind accepts them on whole-number members: 2.0
  // becomes 2, while 2.5 stays fractional and is refused there. Below 9e15 a double holds every
  // whole number exactly, so the cast loses nothing.
  if (value == std::trunc(value) && std::fabs(value) < 9e15) json = static_cast<int64_t>(value);
  return TableSet{sweep.path, json};
}

namespace {

// A view template: an object with a list of components (its rows are their types).
bool IsTemplate(const Json& json) {
  auto components = json.find("components");
  return json.is_object() && components != json.end() && components->is_array();
}

// The value at `steps` below `node`: ".NAME" a member of an object (the longest key that fits,
// so keys may hold dots), "[i]" or ".i" an element of a list. None with `error` set.
Json* Walk(Json& node, std::string_view steps, const TableValuePath& path, std::string& error) {
  // Moves down the document one step per round without changing it; the returned pointer refers
  // into the caller's tree.
  Json* at = &node;
  std::string where;  // the steps walked so far
  bool first = true;
  while (!steps.empty()) {
    if (steps.front() == '.') steps.remove_prefix(1);
    std::string_view step;
    if (!steps.empty() && steps.front() == '[') {
      const size_t close = steps.find(']');
      // With no closing bracket the step takes all the remaining text, and the index check below
      // refuses it.
      step = steps.substr(0, close == std::string_view::npos ? steps.size() : close + 1);
    } else if (at->is_object()) {
      // The longest key that the steps start with, followed by the end or another step.
      size_t best = 0;
      // With the keys "a" and "a.b", the steps "a.b.c" take "a.b". The choice is final: if "c" is
      // not found there, the shorter key is not tried.
      for (auto it = at->begin(); it != at->end(); ++it) {
        const std::string& key = it.key();
        if (key.size() > best && steps.substr(0, key.size()) == key &&
            (steps.size() == key.size() || steps[key.size()] == '.' || steps[key.size()] == '['))
          best = key.size();
      }
      // When no key fits, the step is cut at the next separator, so that the failed lookup below
      // can name it in its error.
      step = steps.substr(0, best ? best : steps.find_first_of(".["));
    } else {
      step = steps.substr(0, steps.find_first_of(".["));
    }
    steps.remove_prefix(step.size());
    const bool bracket = !step.empty() && step.front() == '[';
    const std::string name(bracket ? step.substr(1, step.size() >= 2 ? step.size() - 2 : 0) : step);
    if (at->is_array()) {
      // Number yields a double, so negative and fractional indices have to be ruled out here.
      const auto index = Number(name);
      if (!index || *index < 0 || *index != std::trunc(*index) || (bracket && step.back() != ']')) {
        error = fmt::format("{}: \"{}\" is a list; \"{}\" is not one of its indices", path.Text(), where, name);
        return nullptr;
      }
      // Checked before indexing, because the JSON library's operator[] on a mutable list would
      // grow it with nulls. A failure on the first step is reported as a missing row, since the
      // list is then the table itself.
      if (*index >= static_cast<double>(at->size())) {
        error = first ? fmt::format("{}: the table {} has no row \"{}\"", path.Text(), path.table, name)
                      : fmt::format("{}: the list \"{}\" has no element [{}] (it has {})", path.Text(), where, name,
                                    at->size());
        return nullptr;
      }
      at = &(*at)[static_cast<size_t>(*index)];
    } else if (at->is_object() && !bracket) {
      auto it = at->find(name);
      if (it == at->end()) {
        error = first ? fmt::format("{}: the table {} has no row \"{}\"", path.Text(), path.table, name)
                      : fmt::format("{}: \"{}\" has no member \"{}\"", path.Text(), where, name);
        return nullptr;
      }
      at = &*it;
    } else {
      // Reached by a bracket step on a record, or by any step left over below a plain value.
      error = fmt::format("{}: \"{}\" is {}, not a list{}", path.Text(), where, KindName(*at),
                          at->is_object() ? "" : " or a record");
      return nullptr;
    }
    where += (bracket || where.empty() ? "" : ".") + std::string(step);
    first = false;
  }
  return at;
}

}  // namespace

// Replaces one existing value and never adds a row, member or element. Every check runs before the
// assignment, so a failure leaves the table as it was. The template test comes first because a
// template is also an object and would otherwise be searched by key.
bool ApplyTableSet(Json& table, const TableSet& set, std::string& error) {
  const TableValuePath& path = set.path;
  Json* row = nullptr;
  const bool isTemplate = IsTemplate(table);
  if (isTemplate) {
    for (Json& component : table["components"])
      if (component.is_object() && component.contains("type") && component["type"] == path.row) {
        // The first component of the type wins; later ones of the same type cannot be reached by a
        // path.
        row = &component;
        break;
      }
    if (!row) {
      error = fmt::format("{}: the template {} has no component \"{}\"", path.Text(), path.table, path.row);
      return false;
    }
    auto props = row->find("properties");
    // From here on the properties object plays the part of the row, so the member, index and kind
    // checks below serve templates and plain tables alike.
    row = props != row->end() && props->is_object() ? &*props : nullptr;
    if (!row) {
      error = fmt::format("{}: the component \"{}\" has no property \"{}\"", path.Text(), path.row, path.member);
      return false;
    }
  } else if (table.is_object() && table.find(path.row) == table.end()) {
    // Deeper than a row's member: nested records and list elements (the SDK's tables).
    Json* target =
        Walk(table, path.row + "." + path.member + (path.index ? fmt::format("[{}]", *path.index) : ""), path, error);
    // For "T.a.b.c" the row is "a.b"; with no such key in the table, Walk goes through a, b and c
    // in turn. Its pointer leads into the table, so assigning through it edits the table in place.
    if (!target) return false;
    if (!SameKind(*target, set.value)) {
      error = fmt::format("{}: expected {}, got {}", path.Text(), KindName(*target), KindName(set.value));
      return false;
    }
    *target = set.value;
    return true;
  } else if (table.is_object()) {
    // The key is known to exist, as the branch above took the missing ones; operator[] would
    // otherwise insert an empty row.
    row = &table[path.row];
  } else if (table.is_array()) {
    // In a list table the row is a 0-based position. Anything else leaves row null and is reported
    // below as a missing row.
    const auto index = Number(path.row);
    if (index && *index >= 0 && *index == std::trunc(*index) && *index < static_cast<double>(table.size()))
      row = &table[static_cast<size_t>(*index)];
  }
  if (!row || !row->is_object()) {
    error = fmt::format("{}: the table {} has no row \"{}\"", path.Text(), path.table, path.row);
    return false;
  }
  auto member = row->find(path.member);
  if (member == row->end()) {
    error = isTemplate
                ? fmt::format("{}: the component \"{}\" has no property \"{}\"", path.Text(), path.row, path.member)
                : fmt::format("{}: the row \"{}\" has no member \"{}\"", path.Text(), path.row, path.member);
    return false;
  }
  Json* target = &*member;
  if (path.index) {
    if (!member->is_array()) {
      error = fmt::format("{}: \"{}\" is not a list but {}", path.Text(), path.member, KindName(*member));
      return false;
    }
    if (*path.index >= member->size()) {
      error = fmt::format("{}: the list \"{}\" has no element [{}] (it has {})", path.Text(), path.member, *path.index,
                          member->size());
      return false;
    }
    target = &(*member)[*path.index];
  }
  if (!SameKind(*target, set.value)) {
    error = fmt::format("{}: expected {}, got {}", path.Text(), KindName(*target), KindName(set.value));
    return false;
  }
  *target = set.value;
  return true;
}

// Builds a temporary resources folder that looks like the base but can be edited without touching
// it. The sets are applied in order, each rereading the file the previous one wrote, so several
// sets on one table add up and the later of two on the same value wins.
std::optional<TableVariant> TableVariant::Make(const fs::path& base, const std::vector<TableSet>& sets,
                                               std::string& error) {
  std::string pattern = (fs::temp_directory_path() / "bingo-sim-tables-XXXXXX").string();
  // mkdtemp replaces the X's in place, so the pattern must be a writable string; afterwards it
  // holds the path of the created folder.
  if (!mkdtemp(pattern.data())) {
    error = "cannot make a folder for the tables";
    return std::nullopt;
  }
  // The variant owns the folder from here on, so each early return below deletes it through the
  // destructor.
  TableVariant variant{fs::path(pattern)};
  std::error_code ec;
  fs::create_directories(variant.root_ / "Config", ec);
  // Only files directly inside Config are copied. A table in a subfolder of it is brought in by
  // MakePrivate when a set names it.
  for (const auto& entry : fs::directory_iterator(base / "Config", ec))
    if (entry.is_regular_file()) fs::copy_file(entry.path(), variant.root_ / "Config" / entry.path().filename(), ec);
  if (ec) {
    error = fmt::format("cannot copy the tables of {}: {}", (base / "Config").string(), ec.message());
    return std::nullopt;
  }
  // Everything else of the folder (the SDK's tables among it) is seen through links.
  for (const auto& entry : fs::directory_iterator(base, ec)) {
    if (entry.path().filename() == "Config") continue;
    // The target must be absolute: a relative one would be resolved from the temporary folder,
    // where the link lives.
    fs::create_symlink(fs::absolute(entry.path()), variant.root_ / entry.path().filename(), ec);
    if (ec) {
      error = fmt::format("cannot link {}: {}", entry.path().string(), ec.message());
      return std::nullopt;
    }
  }
  for (const TableSet& set : sets) {
    const std::string asset = set.path.Asset();
    std::string made;
    // Must come before the write below, which would otherwise follow a link and change the base
    // folder's own table.
    if (!variant.MakePrivate(base, asset + ".json", made)) {
      error = fmt::format("{}: {}", set.path.Text(), made);
      return std::nullopt;
    }
    const fs::path file = variant.root_ / (asset + ".json");
    std::ifstream in(file);
    // MakePrivate succeeds when only the file itself is missing, so a wrong table name in an
    // existing folder is caught here.
    if (!in) {
      error = fmt::format("{}: there is no table {}", set.path.Text(), asset);
      return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    // The ordered JSON type keeps the members in file order, so the rewritten table differs in its
    // value and layout, not its order.
    Json table = Json::parse(text.str(), nullptr, false);
    if (table.is_discarded()) {
      error = fmt::format("{}: {} is not JSON", set.path.Text(), asset);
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

// Turns links into real entries only along the path. For "x/y/T.json" with x a link, x becomes a
// real folder of links, then y, now one of those links, gets the same treatment, and finally
// T.json becomes a copy. Their neighbours stay links to the base.
bool TableVariant::MakePrivate(const fs::path& base, const std::string& relative, std::string& error) {
  std::error_code ec;
  const fs::path rel(relative);
  fs::path at;
  // Each folder on the way: a real folder of links to what the base folder holds there.
  for (auto part = rel.begin(); std::next(part) != rel.end(); ++part) {
    at /= *part;
    const fs::path mine = root_ / at;
    // symlink_status looks at the link itself; a plain status would follow it and report a folder.
    const bool linked = fs::is_symlink(fs::symlink_status(mine, ec));
    // Already a real folder, made by Make or for an earlier set. Rebuilding it would lose the
    // tables edited there.
    if (!linked && fs::is_directory(fs::symlink_status(mine, ec))) continue;
    if (!fs::is_directory(base / at, ec)) {
      error = fmt::format("there is no table {}", fs::path(relative).replace_extension().string());
      return false;
    }
    // Removes just the link, not the folder it points to, and frees the name for the real folder.
    if (linked) fs::remove(mine, ec);
    if (!ec) fs::create_directory(mine, ec);
    for (auto it = fs::directory_iterator(base / at, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
      fs::create_symlink(fs::absolute(it->path()), mine / it->path().filename(), ec);
    if (ec) {
      error = fmt::format("cannot make the folder {}: {}", at.string(), ec.message());
      return false;
    }
  }
  // The file itself: a copy in place of its link.
  const fs::path mine = root_ / rel;
  // A file that is no longer a link is already private and may carry earlier sets, so it must not
  // be copied again.
  if (fs::is_symlink(fs::symlink_status(mine, ec))) {
    fs::remove(mine, ec);
    fs::copy_file(base / rel, mine, ec);
    if (ec) {
      error = fmt::format("cannot copy {}: {}", (base / rel).string(), ec.message());
      return false;
    }
  }
  return true;
}

TableVariant::~TableVariant() {
  // An empty root means there is no folder to delete.
  if (root_.empty()) return;
  std::error_code ec;
  // remove_all deletes symbolic links without following them, so the base folder's contents stay.
  // The error_code form reports failures without throwing, which matters in a destructor; a folder
  // that cannot be deleted is left behind.
  fs::remove_all(root_, ec);
}
