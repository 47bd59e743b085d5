// The level mode table "Config/LevelConfig": for each LevelMode (keys "0", "1", "2") the
// number of cards, the target number of security ball positions and the number of
// guaranteed lines (at most 5: one card can give at most five security lines). Depends on
// TableReader and BingoTypes.
#pragma once

#include "game/common/BingoTypes.h"
#include "game/common/config/TableReader.h"

#include <optional>

struct LevelConfigStruct {
  int32_t Key = 0;
  int32_t TicketDeplete = 0;  // kept with the row; the ticket price is Constant::TicketCost
  int32_t CardNumber = 0;
  int32_t Security = 0;
  int32_t Bingo = 0;
};

class LevelConfig {
 public:
  static constexpr const char* kAssetPath = "Config/LevelConfig";
  static constexpr int kMaxBingo = 5;
  // The most cards one level may deal (its cards are made at once; more than the table could
  // mean is refused rather than allocated).
  static constexpr int kMaxCardNumber = 32;

  KeyedTable<LevelConfigStruct> configs;

  // Reads the asset; none (after a log line) when it is missing or breaks a rule.
  [[nodiscard]] static std::optional<LevelConfig> Load();
  [[nodiscard]] static std::optional<LevelConfig> Parse(const nlohmann::ordered_json& json,
                                                        std::string_view table = kAssetPath);

  // The row of a mode, or nullptr (with a log line) for a mode the table lacks.
  const LevelConfigStruct* GetConfig(LevelMode type) const;
};
