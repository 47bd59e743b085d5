// Field mapping (the program's value conversions, exact table rules) and error reporting for
// the game's JSON tables.
#include "game/common/config/TableReader.h"

#include "engine/assets/Assets.h"
#include "engine/core/JsonValue.h"
#include "engine/core/Log.h"
#include "engine/core/MoneyJson.h"

// Maps one JSON record's fields into typed variables and turns a failure into a log line naming
// the table and row. The field readers fetch their value through Member and convert it with
// ReadJsonValue under the shared table rules; problems go through Fail, which clears ok_ and logs
// through Error. Nothing sets ok_ back, so one failure marks the row for good. The names are
// copied, but the record is held by reference, so the JSON must outlive the reader.
TableReader::TableReader(std::string_view table, std::string_view row, const nlohmann::ordered_json& record)
    : table_(table), row_(row), record_(record) {}

bool TableReader::RewardType(int32_t rewardType) {
  if (rewardType >= 1 && rewardType <= 3) return true;
  Fail(fmt::format("RewardType {} is none of 1 (coin), 2 (cash), 3 (ticket)", rewardType));
  return false;
}

// The type is checked first, so a row with type 4 and amount 0 logs only the type problem.
bool TableReader::Reward(int32_t rewardType, int32_t reward) {
  if (!RewardType(rewardType)) return false;
  if (reward > 0) return true;
  Fail(fmt::format("Reward {} pays nothing", reward));
  return false;
}

// Static and without effect on ok_, so whole-table problems can be reported where no reader
// exists.
void TableReader::Error(std::string_view table, std::string_view row, std::string_view problem) {
  if (row.empty())
    engine::Log::Errorf("configuration error in {}: {}", table, problem);
  else
    engine::Log::Errorf("configuration error in {}, row \"{}\": {}", table, row, problem);
}

// Only records and logs the failure; the caller still has to return false to stop reading the row.
void TableReader::Fail(std::string_view problem) {
  ok_ = false;
  Error(table_, row_, problem);
}

// A null result means the field is absent, and it has been logged only if the field was required.
// A field present with a JSON null is returned like any other value and left to the conversion to
// judge. The pointer refers into the record.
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
  // Covers both cases of absence: an optional field succeeds with out untouched, a required one
  // fails after Member has logged it.
  if (!v) return !required;
  switch (engine::ReadJsonValue(*v, out, engine::JsonValueRules::Table())) {
    case engine::JsonValueProblem::None:
      return true;
    case engine::JsonValueProblem::OutOfRange:
      Fail(fmt::format("field \"{}\" = {} is out of the 32-bit range", field, v->dump()));
      return false;
    default:
      Fail(fmt::format("field \"{}\" must be an integer, found {}", field, v->dump()));
      return false;
  }
}

bool TableReader::Float(const char* field, float& out, bool required) {
  const auto* v = Member(field, required);
  if (!v) return !required;
  // Every conversion problem gets the same message here, while Int and Cash report a range problem
  // separately.
  if (engine::ReadJsonValue(*v, out, engine::JsonValueRules::Table()) != engine::JsonValueProblem::None) {
    Fail(fmt::format("field \"{}\" must be a number, found {}", field, v->dump()));
    return false;
  }
  return true;
}

bool TableReader::Cash(const char* field, engine::Money& out, bool required) {
  const auto* v = Member(field, required);
  if (!v) return !required;
  switch (engine::ReadJsonValue(*v, out, engine::JsonValueRules::Table())) {
    case engine::JsonValueProblem::None:
      return true;
    case engine::JsonValueProblem::OutOfRange:
      Fail(fmt::format("field \"{}\" must be a cash amount of 0 or more, found {}", field, v->dump()));
      return false;
    default:
      Fail(fmt::format("field \"{}\" must be a number, found {}", field, v->dump()));
      return false;
  }
}

bool TableReader::String(const char* field, std::string& out, bool required) {
  const auto* v = Member(field, required);
  if (!v) return !required;
  if (engine::ReadJsonValue(*v, out, engine::JsonValueRules::Table()) != engine::JsonValueProblem::None) {
    Fail(fmt::format("field \"{}\" must be a text, found {}", field, v->dump()));
    return false;
  }
  return true;
}

// The asset path doubles as the table name in the log line, so callers can return none without
// logging again.
std::optional<nlohmann::ordered_json> LoadTableJson(std::string_view assetPath) {
  auto json = engine::Assets::LoadJson(assetPath);
  if (!json) TableReader::Error(assetPath, "", "the table could not be loaded");
  return json;
}
