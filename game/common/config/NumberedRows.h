// The row checks the feature tables share. Side-feature tables are keyed "1".."N" without gap
// and read in that numeric order: NumberedRows puts the rows of such a keyed table in order,
// or reports the first missing or stray member. Rows that carry their own key as a field say
// the same key as the member that holds them: KeysNameTheirRows. Depends on TableReader.
#pragma once

#include "game/common/config/TableReader.h"

#include <fmt/format.h>

#include <optional>
#include <string>
#include <vector>

// The rows "1".."N" of `rows` in key order; none (logged against `table`) when a member is not
// one of "1".."N" for N = the row count.
template <class T>
[[nodiscard]] std::optional<std::vector<T>> NumberedRows(std::string_view table, const KeyedTable<T>& rows) {
  std::vector<T> out;
  out.reserve(rows.size());
  for (size_t i = 1; i <= rows.size(); ++i) {
    const T* row = rows.Find(std::to_string(i));
    if (!row) {
      TableReader::Error(table, std::to_string(i),
                         fmt::format("missing: the {} rows must be keyed \"1\" .. \"{}\"", rows.size(), rows.size()));
      return std::nullopt;
    }
    out.push_back(*row);
  }
  return out;
}

// Whether every row's key field (`key`, such as &Row::Key) is the number its member is named
// by; the first row that says another is logged against `table` as
// "Key K is not the row's <noun> R".
template <class T>
[[nodiscard]] bool KeysNameTheirRows(std::string_view table, const KeyedTable<T>& rows, int32_t T::*key,
                                     std::string_view noun) {
  for (const auto& [name, row] : rows) {
    if (std::to_string(row.*key) == name) continue;
    TableReader::Error(table, name, fmt::format("Key {} is not the row's {} {}", row.*key, noun, name));
    return false;
  }
  return true;
}
