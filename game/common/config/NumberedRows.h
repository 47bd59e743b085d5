// Side-feature tables are keyed "1".."N" without gap and read in that numeric order; this
// puts the rows of such a keyed table in order, or reports the first missing or stray member.
// Depends on TableReader.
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
