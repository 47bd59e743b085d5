// The card number table "Config/CardConfig": for each column letter (keys "0" .. "4", the
// AlphabetType values) the inclusive range of numbers that column may carry. The ranges must
// not overlap (a number's column is found from them) and each must hold at least five
// numbers. Depends on TableReader and BingoTypes.
#pragma once

#include "game/common/BingoTypes.h"
#include "game/common/config/TableReader.h"

#include <array>
#include <optional>
#include <string>

struct CardValueStruct {
  int32_t Key = 0;
  int32_t MinNumber = 0;
  int32_t MaxNumber = 0;
  std::string BallRes;  // kept with the row; nothing reads it
};

// The five column ranges as plain values, for the hot column lookups of cards and the draw.
struct ColumnRanges {
  struct Range {
    int32_t min = 0, max = 0;
  };
  std::array<Range, 5> columns{};

  // The first column whose range holds the number, else O.
  AlphabetType Of(int number) const {
    for (size_t c = 0; c < columns.size(); ++c)
      if (columns[c].min <= number && number <= columns[c].max) return static_cast<AlphabetType>(c);
    return AlphabetType::O;
  }
};

class CardConfig {
 public:
  static constexpr const char* kAssetPath = "Config/CardConfig";

  // Rows as they stand in the asset.
  KeyedTable<CardValueStruct> cards;

  // Reads the asset; none (after a log line) when it is missing or breaks a rule.
  [[nodiscard]] static std::optional<CardConfig> Load();
  [[nodiscard]] static std::optional<CardConfig> Parse(const nlohmann::ordered_json& json,
                                                       std::string_view table = kAssetPath);

  // The range of a column. Parse guarantees all five exist.
  const CardValueStruct& GetConfig(AlphabetType type) const { return columns_[static_cast<size_t>(ToInt(type))]; }
  // The first column whose range holds the number, else O.
  AlphabetType getBallType(int number) const { return ranges_.Of(number); }
  const ColumnRanges& Ranges() const { return ranges_; }

 private:
  std::array<CardValueStruct, 5> columns_{};
  ColumnRanges ranges_{};
};
