// One bingo card of a level: a 5 x 5 grid of numbers in the columns B I N G O with a free
// centre, the rewards lying on its cells, the lines already won on it, and the security
// lines from which the level's guaranteed balls are chosen. Built from the card number table;
// lives for one level. Depends on BingoTypes, CardConfig and the shared random source.
#pragma once

#include "game/common/BingoTypes.h"
#include "game/common/config/CardConfig.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

// One cell. The card owns it; views keep pointers to it for the level's length.
struct CellData {
  int32_t number = 0;
  AlphabetType alphabetType = AlphabetType::B;
  CellState state = CellState::Normal;
  int32_t index = 0;  // row, 0 = top
  CellRewardType rewardType = CellRewardType::None;

  bool IsMarked() const { return state != CellState::Normal; }
};

class CardData {
 public:
  static constexpr int kColumns = 5;
  static constexpr int kRows = 5;
  static constexpr int kCentreColumn = 2;
  static constexpr int kCentreRow = 2;
  // Lines after which a card is finished.
  static constexpr size_t kFinishLines = 3;

  // ---- construction -------------------------------------------------------------------------
  // Builds a card from the loaded tables (ConfigManager): numbers, security lines, then the
  // four initial rewards.
  explicit CardData(int serial);
  CardData(int serial, const CardConfig& config);
  // False when the card table could not give five numbers to a column (logged).
  bool IsValid() const { return valid_; }

  // ---- level play -------------------------------------------------------------------------
  // Hands out one security line (four numbers completing a line with the centre) and removes
  // it; empty (logged) when none is left.
  std::vector<int32_t> GetSecurity();
  // A drawn number no longer waits on this card.
  void UpdateMatchs(int number);
  // The same for a number whose column the caller knows (getBallType of it).
  void UpdateMatchs(int number, int column);
  // The same for a number the caller knows to be on this card.
  void EraseMatch(int number) {
    auto it = std::find(matchs.begin(), matchs.end(), number);
    if (it != matchs.end()) matchs.erase(it);
  }
  // Drops up to `count` rewards (or stars) on free, unrewarded cells; returns the cells changed.
  std::vector<CellData*> SetRandomReward(RandomRewardType type, int count);
  // The same, adding the cells changed to `picked` (a buffer the caller keeps).
  void SetRandomReward(RandomRewardType type, int count, std::vector<CellData*>& picked);
  // The lines that marking `cell` completes and that were not counted before; records them.
  std::vector<BingoLine> CheckBinGo(const CellData& cell);
  // From the third recorded line on.
  bool IsFinsh() const { return record.size() >= kFinishLines; }

  // ---- lookups ------------------------------------------------------------------------------
  // The column of a number (first range holding it, else O).
  AlphabetType getBallType(int number) const;
  // The cell carrying `number` while it still waits for its ball, else nullptr.
  CellData* GetCell(int number);
  CellData& Cell(int column, int row) { return cells[static_cast<size_t>(column)][static_cast<size_t>(row)]; }
  const CellData& Cell(int column, int row) const {
    return cells[static_cast<size_t>(column)][static_cast<size_t>(row)];
  }
  // The cell carrying `number` (in the column its range gives), or nullptr.
  CellData* FindCell(int number);
  const CellData* FindCell(int number) const;

  // ---- fields -------------------------------------------------------------------------------
  int32_t serial = 0;
  // cells[column][row]
  std::array<std::array<CellData, kRows>, kColumns> cells{};
  // Lines counted on this card, in counting order.
  std::vector<BingoLine> record;
  // Security lines not yet handed out.
  std::vector<std::vector<int32_t>> security;
  // Numbers still waiting for their ball (the 24 non-centre numbers, column-major at first).
  std::vector<int32_t> matchs;

 private:
  void InitCardData();
  void InitSecurity();
  void RandomReward();
  bool IsInRecord(const int32_t* line, size_t size) const;
  void TryRecord(const int32_t* line, size_t size, std::vector<BingoLine>& found);

  ColumnRanges ranges_{};  // the card table's column ranges
  bool valid_ = true;
};
