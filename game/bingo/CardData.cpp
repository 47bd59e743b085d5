// Card building, security lines, reward drops and line detection.
#include "game/bingo/CardData.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/bingo/RandomOrder.h"
#include "game/common/config/ConfigManager.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace {

// Builds a card's 5 x 5 numbers, derives the security lines from them and detects completed lines
// during play. The constructor's order matters: numbers and the centre star come first, because
// the security lines and the rewards both read cell states, and a column that cannot be filled
// stops it before either. In play, `matchs` shrinks as numbers are drawn or starred and decides
// what GetCell returns. Cell states decide what CheckBinGo finds, and `record` makes each line
// count once.
engine::Random& Rng() { return engine::Random::Shared(); }

// Five numbers of a column in row order: none with fewer than five candidates; the shuffled
// candidates when exactly five; otherwise five picks from the shuffled list, each at an index
// in [0, remaining - 1).
bool GetRandomNumber(const std::vector<int32_t>& candidates, int count, std::vector<int32_t>& shuffled,
                     std::array<int32_t, CardData::kRows>& picked) {
  // The second test protects `picked`, which has room for kRows numbers only.
  if (static_cast<int>(candidates.size()) < count || count > CardData::kRows) return false;
  RandomSortInto(candidates, shuffled);
  if (static_cast<int>(shuffled.size()) == count) {
    std::copy(shuffled.begin(), shuffled.end(), picked.begin());
    return true;
  }
  for (int k = 0; k < count; ++k) {
    const int at = Rng().Range(0, static_cast<int>(shuffled.size()) - 1);
    picked[static_cast<size_t>(k)] = shuffled[static_cast<size_t>(at)];
    // Removing each pick keeps the five numbers distinct: from 15 candidates, the picks are made
    // with 15, 14, 13, 12 and 11 left.
    shuffled.erase(shuffled.begin() + at);
  }
  return true;
}

bool Contains(const std::vector<int32_t>& list, int32_t number) {
  return std::find(list.begin(), list.end(), number) != list.end();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Construction
// ---------------------------------------------------------------------------------------------
CardData::CardData(int serial_) : CardData(serial_, ConfigManager::Instance().cardConfig()) {}

CardData::CardData(int serial_, const CardConfig& config) : serial(serial_) {
  ranges_ = config.Ranges();
  InitCardData();
  // An invalid card has no security lines and no rewards, but keeps the numbers of the columns
  // filled before the failing one, so callers must check IsValid.
  if (!valid_) return;
  InitSecurity();
  RandomReward();
}

void CardData::InitCardData() {
  // Scratch buffers kept between cards: a level builds up to four.
  static thread_local std::vector<int32_t> candidates;
  static thread_local std::vector<int32_t> shuffled;
  matchs.reserve(kColumns * kRows - 1);
  for (int c = 0; c < kColumns; ++c) {
    const ColumnRanges::Range& range = ranges_.columns[static_cast<size_t>(c)];
    candidates.clear();
    // The counter is 64 bits wide so that a range ending at the largest int32_t still ends the
    // loop instead of overflowing.
    for (int64_t n = range.min; n <= range.max; ++n) candidates.push_back(static_cast<int32_t>(n));
    std::array<int32_t, kRows> numbers{};
    if (!GetRandomNumber(candidates, kRows, shuffled, numbers)) {
      engine::Log::Errorf("CardData: column {} ({} .. {}) holds fewer than {} numbers; card {} cannot be built",
                          AlphabetName(static_cast<AlphabetType>(c)), range.min, range.max, kRows, serial);
      valid_ = false;
      return;
    }
    for (int k = 0; k < kRows; ++k) {
      CellData& cell = Cell(c, k);
      cell.number = numbers[static_cast<size_t>(k)];
      cell.alphabetType = static_cast<AlphabetType>(c);
      cell.index = k;
      cell.rewardType = CellRewardType::None;
      // The centre gets a number like any other cell, which identifies it in recorded lines, but
      // it starts as a star and never enters `matchs`, leaving 24 numbers to wait for.
      const bool centre = c == kCentreColumn && k == kCentreRow;
      cell.state = centre ? CellState::Star : CellState::Normal;
      if (!centre) matchs.push_back(cell.number);
    }
  }
}

void CardData::InitSecurity() {
  security.clear();
  security.reserve(5);
  // Star cells are left out because they need no ball. On a new card only the centre is a star, so
  // each line through it yields four numbers.
  auto line = [&](auto cellAt) {
    std::vector<int32_t> numbers;
    numbers.reserve(4);
    for (int i = 0; i < 5; ++i) {
      const CellData& cell = cellAt(i);
      if (cell.state != CellState::Star) numbers.push_back(cell.number);
    }
    security.push_back(std::move(numbers));
  };
  line([&](int i) -> const CellData& { return Cell(kCentreColumn, i); });
  line([&](int i) -> const CellData& { return Cell(i, kCentreRow); });
  line([&](int i) -> const CellData& { return Cell(i, i); });
  // Column and row add up to 4 on this diagonal: (0,4), (1,3), (2,2), (3,1), (4,0).
  line([&](int i) -> const CellData& { return Cell(i, kRows - 1 - i); });
  std::vector<int32_t> corners;
  for (const CellData* cell :
       {&Cell(0, 0), &Cell(0, kRows - 1), &Cell(kColumns - 1, 0), &Cell(kColumns - 1, kRows - 1)})
    if (cell->state != CellState::Star) corners.push_back(cell->number);
  security.push_back(std::move(corners));
}

void CardData::RandomReward() {
  for (int i = 0; i < 4; ++i) {
    // Passes 0 and 2 place coins, passes 1 and 3 cash, so a new card carries two of each.
    const CellRewardType type = i % 2 == 0 ? CellRewardType::Coin : CellRewardType::Cash;
    for (;;) {
      const int column = Rng().Range(0, kColumns - 1);
      const int row = Rng().Range(0, kRows - 1);
      CellData& cell = Cell(column, row);
      // Draws again on the star or on a cell already rewarded. At most three cells are taken by
      // then, so the loop soon finds a free one.
      if (cell.state == CellState::Star || cell.rewardType != CellRewardType::None) continue;
      cell.rewardType = type;
      break;
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Level play
// ---------------------------------------------------------------------------------------------
std::vector<int32_t> CardData::GetSecurity() {
  if (security.empty()) {
    engine::Log::Errorf("CardData: card {} has no security line left", serial);
    return {};
  }
  const int at = Rng().Range(0, static_cast<int>(security.size()) - 1);
  // The line is moved out before its slot is erased, so each is handed out at most once and the
  // fifth call takes the last.
  std::vector<int32_t> line = std::move(security[static_cast<size_t>(at)]);
  security.erase(security.begin() + at);
  return line;
}

void CardData::UpdateMatchs(int number) { UpdateMatchs(number, ToInt(getBallType(number))); }

void CardData::UpdateMatchs(int number, int column) {
  // Most numbers are not on this card: five cells of one column tell.
  if (column < 0 || column >= kColumns) return;
  const auto& c = cells[static_cast<size_t>(column)];
  if ((c[0].number == number) + (c[1].number == number) + (c[2].number == number) + (c[3].number == number) +
          (c[4].number == number) ==
      0)
    return;
  // A number on the card may already have left `matchs`; EraseMatch then changes nothing.
  EraseMatch(number);
}

std::vector<CellData*> CardData::SetRandomReward(RandomRewardType type, int count) {
  std::vector<CellData*> picked;
  SetRandomReward(type, count, picked);
  return picked;
}

void CardData::SetRandomReward(RandomRewardType type, int count, std::vector<CellData*>& out) {
  // The free cells in column order, as positions column * kRows + row (without branches: which
  // cells are free is not predictable).
  // Column by column, so that no position is divided back into its column and row here.
  std::array<uint8_t, kColumns * kRows> candidates;
  size_t remaining = 0;
  for (int c = 0; c < kColumns; ++c)
    for (int r = 0; r < kRows; ++r) {
      const CellData& cell = cells[static_cast<size_t>(c)][static_cast<size_t>(r)];
      candidates[remaining] = static_cast<uint8_t>(c * kRows + r);
      // The position is written each time, but the count advances only for a free cell, so the
      // next write replaces a rejected one. If position 0 is taken and 1 is free, slot 0 holds
      // first 0, then 1. The count never exceeds the cells visited, so the write stays inside the
      // array.
      remaining += static_cast<size_t>((cell.rewardType == CellRewardType::None) & (cell.state == CellState::Normal));
    }
  // The caller's buffer may already hold cells; only those added from here on are counted towards
  // `count` and changed.
  const size_t first = out.size();
  // Stops early when no free cell is left, so fewer than `count` cells may be added.
  while (static_cast<int>(out.size() - first) < count && remaining > 0) {
    const size_t at = static_cast<size_t>(Rng().Range(0, static_cast<int>(remaining) - 1));
    const int i = candidates[at];
    // Undoes column * kRows + row: position 13 is column 2, row 3.
    out.push_back(&cells[static_cast<size_t>(i / kRows)][static_cast<size_t>(i % kRows)]);
    // Closes the gap left by the pick, so no cell is chosen twice in one call.
    std::copy(candidates.begin() + static_cast<std::ptrdiff_t>(at) + 1,
              candidates.begin() + static_cast<std::ptrdiff_t>(remaining),
              candidates.begin() + static_cast<std::ptrdiff_t>(at));
    --remaining;
  }
  for (size_t i = first; i < out.size(); ++i) {
    CellData* cell = out[i];
    switch (type) {
      case RandomRewardType::Cash:
        cell->rewardType = CellRewardType::Cash;
        break;
      case RandomRewardType::Coin:
        cell->rewardType = CellRewardType::Coin;
        break;
      case RandomRewardType::ScratchCard:
        cell->rewardType = CellRewardType::ScratchCard;
        break;
      case RandomRewardType::Star:
        cell->state = CellState::Star;
        // A starred cell needs no ball, so its number stops waiting. No line is checked here; the
        // cells handed back let the caller do that with CheckBinGo.
        UpdateMatchs(cell->number);
        break;
    }
  }
}

// Compares by number, regardless of order: a line counts as known when one recorded line contains
// all its numbers. With distinct numbers, five star and a diagonal share only two corners and the
// centre, so neither hides the other.
bool CardData::IsInRecord(const int32_t* line, size_t size) const {
  for (const BingoLine& counted : record) {
    bool all = true;
    for (size_t i = 0; i < size && all; ++i) all = Contains(counted, line[i]);
    if (all) return true;
  }
  return false;
}

void CardData::TryRecord(const int32_t* line, size_t size, std::vector<BingoLine>& found) {
  if (IsInRecord(line, size)) return;
  record.emplace_back(line, line + size);
  found.push_back(record.back());
}

// The cell must be marked before the call, or its own column and row cannot be complete. One call
// can return several lines, each added to `record` as it is found.
std::vector<BingoLine> CardData::CheckBinGo(const CellData& cell) {
  std::vector<BingoLine> found;
  const int column = ToInt(cell.alphabetType);
  const int row = cell.index;
  // Cell() indexes its arrays without a range check, so a bad position has to be stopped here.
  if (column < 0 || column >= kColumns || row < 0 || row >= kRows) {
    engine::Log::Errorf("CardData: card {} has no cell at column {}, row {}", serial, column, row);
    return found;
  }
  // Collects a line of five cells; false as soon as one is not marked.
  std::array<int32_t, 5> line{};
  // `line` is overwritten as the cells are read, so its contents are valid only after a true
  // result.
  auto collect = [&](auto cellAt) {
    for (int i = 0; i < 5; ++i) {
      const CellData& c = cellAt(i);
      if (!c.IsMarked()) return false;
      line[static_cast<size_t>(i)] = c.number;
    }
    return true;
  };
  // The column and row contain the cell by construction, but the diagonals and five star do not.
  // This test stops a cell from being credited with them: column 1, row 3 lies on the second
  // diagonal, column 1, row 2 on neither.
  auto through = [&] { return std::find(line.begin(), line.end(), cell.number) != line.end(); };
  if (collect([&](int i) -> const CellData& { return Cell(column, i); })) TryRecord(line.data(), line.size(), found);
  if (collect([&](int i) -> const CellData& { return Cell(i, row); })) TryRecord(line.data(), line.size(), found);
  if (collect([&](int i) -> const CellData& { return Cell(i, i); }) && through())
    TryRecord(line.data(), line.size(), found);
  if (collect([&](int i) -> const CellData& { return Cell(i, kRows - 1 - i); }) && through())
    TryRecord(line.data(), line.size(), found);
  // Five star: the four corners, then the centre (always marked).
  const CellData* corners[4] = {&Cell(0, 0), &Cell(0, kRows - 1), &Cell(kColumns - 1, 0),
                                &Cell(kColumns - 1, kRows - 1)};
  if (std::all_of(std::begin(corners), std::end(corners), [](const CellData* c) { return c->IsMarked(); })) {
    line = {corners[0]->number, corners[1]->number, corners[2]->number, corners[3]->number,
            Cell(kCentreColumn, kCentreRow).number};
    if (through()) TryRecord(line.data(), line.size(), found);
  }
  return found;
}

// ---------------------------------------------------------------------------------------------
// Lookups
// ---------------------------------------------------------------------------------------------
AlphabetType CardData::getBallType(int number) const { return ranges_.Of(number); }

// Returns null for a number that was drawn or starred, and for the centre, because none of them is
// in `matchs`.
CellData* CardData::GetCell(int number) {
  if (!Contains(matchs, number)) return nullptr;
  for (CellData& cell : cells[static_cast<size_t>(ToInt(getBallType(number)))])
    if (cell.number == number) return &cell;
  return nullptr;
}

// Unlike GetCell this ignores `matchs`, so marked cells are found too. Only the column that
// getBallType names is searched.
const CellData* CardData::FindCell(int number) const {
  for (const CellData& cell : cells[static_cast<size_t>(ToInt(getBallType(number)))])
    if (cell.number == number) return &cell;
  return nullptr;
}

// Reuses the const search; casting const away is valid because this overload runs on a non-const
// card.
CellData* CardData::FindCell(int number) { return const_cast<CellData*>(std::as_const(*this).FindCell(number)); }
