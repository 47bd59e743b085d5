// Field mapping and error reporting for the game's JSON tables.
#include "game/bingo/config/TableReader.h"

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"

#include <limits>

// Copies the fields of one table row into plain values and logs what is wrong with them, naming
// table and row. Each typed reader finds its field through Member, which reports a missing
// required one, then checks the type before writing, so a failed read leaves the caller's value
// untouched. An absent optional field counts as success, which lets callers chain reads and stop
// at the first failure.
TableReader::TableReader(std::string_view table, std::string_view row, const nlohmann::ordered_json& record)
    : table_(table), row_(row), record_(record) {}

void TableReader::Error(std::string_view table, std::string_view row, std::string_view problem) {
  // An empty row name marks a problem of the whole table, as when LoadTableJson cannot load it.
  if (row.empty())
    engine::Log::Errorf("configuration error in {}: {}", table, problem);
  else
    engine::Log::Errorf("configuration error in {}, row \"{}\": {}", table, row, problem);
}

void TableReader::Fail(std::string_view problem) {
  ok_ = false;
  Error(table_, row_, problem);
}

// A record that is not an object is treated as lacking the field. A field present as null is
// returned, and then fails the reader's type check.
const nlohmann::ordered_json* TableReader::Member(const char* field, bool required) {
  if (record_.is_object()) {
    auto it = record_.find(field);
    if (it != record_.end()) return &*it;
  }
  if (required) Fail(fmt::format("missing field \"{}\"", field));
  return nullptr;
}

bool TableReader::Int(const char* field, int32_t& out, bool required) {
  const auto* v = Member(field, required);
  if (!v) return !required;
  if (!v->is_number_integer()) {
    Fail(fmt::format("field \"{}\" must be an integer, found {}", field, v->dump()));
    return false;
  }
  // Unsigned values are read as such, because one above the signed 64-bit maximum could turn
  // negative and slip through the range check. 2147483647 passes; 3000000000 is refused.
  const auto wide = v->is_number_unsigned() ? static_cast<long double>(v->get<uint64_t>())
                                            : static_cast<long double>(v->get<int64_t>());
  if (wide < std::numeric_limits<int32_t>::min() || wide > std::numeric_limits<int32_t>::max()) {
    Fail(fmt::format("field \"{}\" = {} is out of the 32-bit range", field, v->dump()));
    return false;
  }
  out = static_cast<int32_t>(v->get<int64_t>());
  return true;
}

bool TableReader::Float(const char* field, float& out, bool required) {
  const auto* v = Member(field, required);
  if (!v) return !required;
  // Whole numbers are accepted too: 2 is read as 2.0.
  if (!v->is_number()) {
    Fail(fmt::format("field \"{}\" must be a number, found {}", field, v->dump()));
    return false;
  }
  out = v->get<float>();
  return true;
}

bool TableReader::String(const char* field, std::string& out, bool required) {
  const auto* v = Member(field, required);
  if (!v) return !required;
  if (!v->is_string()) {
    Fail(fmt::format("field \"{}\" must be a text, found {}", field, v->dump()));
    return false;
  }
  out = v->get<std::string>();
  return true;
}

std::optional<nlohmann::ordered_json> LoadTableJson(std::string_view assetPath) {
  auto json = engine::Assets::LoadJson(assetPath);
  if (!json) TableReader::Error(assetPath, "", "the table could not be loaded");
  return json;
}
