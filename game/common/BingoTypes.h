// The enumerations shared by the bingo play: card columns, cell marking, the rewards lying on
// cells and dropped onto cards, level modes and ball speeds. Their integer values are stable
// (tables and views refer to them). Depends on nothing.
#pragma once

#include <cstdint>
#include <vector>

// Column letter of a card; the value is the column index.
enum class AlphabetType : int32_t { B = 0, I = 1, N = 2, G = 3, O = 4 };

// Marking of a cell. A cell counts as marked when it is not Normal.
enum class CellState : int32_t { Normal = 0, Star = 1, Finish = 2 };

// Reward lying on a cell, collected when the cell is marked.
enum class CellRewardType : int32_t { None = 0, Coin = 1, Cash = 2, ScratchCard = 3 };

// Kind of a random reward drop onto the cards.
enum class RandomRewardType : int32_t { Cash = 0, Coin = 1, Star = 2, ScratchCard = 3 };

// How many cards a level is played on; the table entry of the mode gives the count.
enum class LevelMode : int32_t { CardByOne = 0, CardByTow = 1, CardByFour = 2 };

// Ball speed; the value indexes Constant::SpeedSecond.
enum class SpeedType : int32_t { Low = 0, Medium = 1, High = 2 };

// A won line: the numbers of its five cells, in the order the view lights them.
using BingoLine = std::vector<int32_t>;

constexpr int32_t ToInt(AlphabetType v) { return static_cast<int32_t>(v); }
constexpr int32_t ToInt(LevelMode v) { return static_cast<int32_t>(v); }
constexpr int32_t ToInt(SpeedType v) { return static_cast<int32_t>(v); }
constexpr int32_t ToInt(RandomRewardType v) { return static_cast<int32_t>(v); }
constexpr int32_t ToInt(CellRewardType v) { return static_cast<int32_t>(v); }

// The column letter as shown on balls ("B" .. "O").
constexpr const char* AlphabetName(AlphabetType type) {
  switch (type) {
    case AlphabetType::B:
      return "B";
    case AlphabetType::I:
      return "I";
    case AlphabetType::N:
      return "N";
    case AlphabetType::G:
      return "G";
    case AlphabetType::O:
      return "O";
  }
  return "O";
}
