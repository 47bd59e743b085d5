// Reading the general form of the game's JSON tables. A keyed table is a JSON object whose
// members are string ids holding one record each; it is kept in the order in which the
// members stand in the asset, because range lookups take the first match in that order.
// TableReader maps one record's fields by exact name and type and reports every problem as a
// configuration error naming the table and the row. Depends on nlohmann::ordered_json and
// the engine log.
#pragma once

#include "engine/core/Money.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// ---------------------------------------------------------------------------------------------
// KeyedTable
// ---------------------------------------------------------------------------------------------
template <class T>
class KeyedTable {
 public:
  using Entry = std::pair<std::string, T>;

  // The record stored under a member name, or nullptr.
  const T* Find(std::string_view key) const {
    for (const Entry& e : entries_)
      if (e.first == key) return &e.second;
    return nullptr;
  }
  // Rows in asset order.
  const std::vector<Entry>& Entries() const { return entries_; }
  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }

  void Add(std::string key, T value) { entries_.emplace_back(std::move(key), std::move(value)); }

 private:
  std::vector<Entry> entries_;
};

// ---------------------------------------------------------------------------------------------
// TableReader
// ---------------------------------------------------------------------------------------------
class TableReader {
 public:
  // Reads one record: `table` is the asset path, `row` the member name ("" for a table that
  // is one record), `record` the JSON value of the row.
  TableReader(std::string_view table, std::string_view row, const nlohmann::ordered_json& record);

  // Field readers: a missing required field or a value of the wrong kind is an error.
  // Optional fields that are absent leave `out` unchanged and succeed.
  bool Int(const char* field, int32_t& out, bool required = true);
  bool Float(const char* field, float& out, bool required = true);
  bool String(const char* field, std::string& out, bool required = true);
  // A cash amount: a number rounded to the cent once, here; a negative amount, or one beyond
  // engine::Money::kMaxUnits, is an error.
  bool Cash(const char* field, engine::Money& out, bool required = true);

  // Logs a configuration error for this row and marks the reader failed.
  void Fail(std::string_view problem);

  // Reward rows: a RewardType of 1 (coin), 2 (cash) or 3 (ticket); with an amount, one above
  // 0. False (the row failed, with the reason) otherwise.
  bool RewardType(int32_t rewardType);
  bool Reward(int32_t rewardType, int32_t reward);
  bool Ok() const { return ok_; }
  bool IsObject() const { return record_.is_object(); }

  // Logs "configuration error in <table>, row "<row>": <problem>" ("" row: no row part).
  static void Error(std::string_view table, std::string_view row, std::string_view problem);

 private:
  const nlohmann::ordered_json* Member(const char* field, bool required);

  std::string table_;
  std::string row_;
  const nlohmann::ordered_json& record_;
  bool ok_ = true;
};

// Loads a JSON asset (logging when it is missing or malformed).
[[nodiscard]] std::optional<nlohmann::ordered_json> LoadTableJson(std::string_view assetPath);

// Maps a keyed table: every member must be an object and `readRow` must accept it. Stops at
// the first bad row (after logging it) and returns none.
template <class T>
[[nodiscard]] std::optional<KeyedTable<T>> ReadKeyedTable(std::string_view table, const nlohmann::ordered_json& json,
                                                          const std::function<bool(TableReader&, T&)>& readRow) {
  if (!json.is_object()) {
    TableReader::Error(table, "", "the table is not a JSON object of rows");
    return std::nullopt;
  }
  KeyedTable<T> out;
  for (auto it = json.begin(); it != json.end(); ++it) {
    TableReader reader(table, it.key(), it.value());
    if (!reader.IsObject()) {
      reader.Fail("the row is not a JSON object");
      return std::nullopt;
    }
    T value{};
    if (!readRow(reader, value) || !reader.Ok()) return std::nullopt;
    out.Add(it.key(), std::move(value));
  }
  return out;
}
