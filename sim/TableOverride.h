// Table values the simulator plays with in place of the shipped ones: "--set" overrides and
// "--sweep" ranges, written into a private copy of a resources folder's files so that the
// game's own loaders (with their checks) read them. A value is named TABLE.ROW.MEMBER: TABLE a
// JSON file of the resources folder without its extension (a bare name is a table of Config/),
// ROW a row's key or a list index in a table, or a component's type in a view template, MEMBER
// a field of that row or a property of that component, with "[i]" for one element of a list.
// A value that names nothing, or has another kind than the value it replaces, is an error
// that says so. Depends on nlohmann::json.
#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct TableValuePath {
  std::string table;
  std::string row;
  std::string member;
  std::optional<size_t> index;  // one element of a list member
  std::string Text() const;
  // The file's asset path: "Config/NAME" for a bare name, else TABLE itself.
  std::string Asset() const;
};

struct TableSet {
  TableValuePath path;
  nlohmann::ordered_json value;
};

struct TableSweep {
  TableValuePath path;
  double from = 0, to = 0, step = 1;
  // FROM, FROM+STEP, ... up to TO (inclusive, within rounding).
  std::vector<double> Values() const;
  static constexpr size_t kMaxValues = 1000;
};

// "TABLE.ROW.MEMBER" or "TABLE.ROW.MEMBER[i]" (ROW may itself hold dots); none with `error`
// set when a part is empty, the index is not a whole number or TABLE is not a safe path
// inside the resources folder.
std::optional<TableValuePath> ParseTableValuePath(std::string_view text, std::string& error);
// "TABLE.ROW.MEMBER=VALUE"; VALUE is read as JSON (a number, true, "text") or else as text.
std::optional<TableSet> ParseTableSet(std::string_view text, std::string& error);
// "TABLE.ROW.MEMBER=FROM:TO:STEP" with FROM <= TO, STEP > 0 and at most kMaxValues values.
std::optional<TableSweep> ParseTableSweep(std::string_view text, std::string& error);
// The set that a sweep's value makes (a whole number is written as an integer).
TableSet SweepSet(const TableSweep& sweep, double value);

// Applies a set to a loaded table or view template (a JSON object with a "components" list);
// false with `error` when the row (component), member (property) or element is missing or the
// value's kind differs from the one it replaces (a whole number may replace a fraction).
bool ApplyTableSet(nlohmann::ordered_json& table, const TableSet& set, std::string& error);

// A private folder holding a copy of `base`/Config and of every other file a set names, with
// `sets` applied, and links to the rest of `base` (the SDK's tables, texts, templates): the
// folders down to a copied file are real folders of links. Removed with the object (the links
// only, not what they point at). Use Root() as the resources folder of a run.
class TableVariant {
 public:
  // None with `error` set when a table cannot be read or written or a set does not apply.
  static std::optional<TableVariant> Make(const std::filesystem::path& base, const std::vector<TableSet>& sets,
                                          std::string& error);
  TableVariant(TableVariant&& o) noexcept : root_(std::move(o.root_)) { o.root_.clear(); }
  TableVariant& operator=(TableVariant&&) = delete;
  TableVariant(const TableVariant&) = delete;
  ~TableVariant();
  const std::filesystem::path& Root() const { return root_; }

 private:
  explicit TableVariant(std::filesystem::path root) : root_(std::move(root)) {}
  // Turns the link to `relative` (a file of `base`) into a private copy, and the links to the
  // folders on its way into real folders of links.
  bool MakePrivate(const std::filesystem::path& base, const std::string& relative, std::string& error);
  std::filesystem::path root_;
};
