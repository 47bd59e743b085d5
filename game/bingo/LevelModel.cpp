// The level model: level start, the guaranteed-ball schedule, the ball draw, line checks and
// the random reward bar.
#include "game/bingo/LevelModel.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "framework/events/EventManager.h"
#include "framework/utilities/ArrayUtils.h"
#include "game/bingo/RandomOrder.h"
#include "game/common/Constant.h"
#include "game/common/EventID.h"
#include "game/common/config/ConfigManager.h"

#include <algorithm>
#include <deque>
#include <optional>

namespace {

engine::Random& Rng() { return engine::Random::Shared(); }

bool Contains(const std::vector<int32_t>& list, int32_t value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

void Erase(std::vector<int32_t>& list, int32_t value) {
  auto it = std::find(list.begin(), list.end(), value);
  if (it != list.end()) list.erase(it);
}

// The draw's debug lines, formatted only when someone reads them (they come with every ball).
template <class... A>
void DrawLog(fmt::format_string<A...> format, A&&... args) {
  if (engine::Log::IsEnabled(engine::LogLevel::Debug)) engine::Log::Debugf(format, std::forward<A>(args)...);
}

// The spacing between security positions does not depend on the level's ball count.
constexpr int kSecuritySpan = 23;

// Whether new models on this thread are kept in memory only (see InMemoryScope).
thread_local bool t_inMemory = false;
Mox::ModelAttribute NewModelAttribute() {
  return t_inMemory ? Mox::ModelAttribute() : Mox::ModelAttribute("LevelModel");
}

}  // namespace

LevelModel::InMemoryScope::InMemoryScope() : previous_(t_inMemory) { t_inMemory = true; }
LevelModel::InMemoryScope::~InMemoryScope() { t_inMemory = previous_; }

LevelModel::LevelModel() : BaseModel(NewModelAttribute()) {
  // A model without a key has no stored record: it starts from a new player's values.
  if (!data) data = LevelData{};
}

LevelModel::~LevelModel() = default;

// ---------------------------------------------------------------------------------------------
// Persisted counters
// ---------------------------------------------------------------------------------------------
void LevelModel::SetPassTotal(int value) {
  data->pass = value;
  Save();
}
void LevelModel::SetBingoTotal(int value) {
  data->bingoTimes = value;
  Save();
}
void LevelModel::SetStartTimes(int value) {
  data->startTimes = value;
  Save();
}
void LevelModel::SetFinishTimes(int value) {
  data->finishTimes = value;
  Save();
}
void LevelModel::SetCashReceive(int value) {
  data->cashReceive = value;
  Save();
}

// ---------------------------------------------------------------------------------------------
// Level start
// ---------------------------------------------------------------------------------------------
bool LevelModel::InitLevel(LevelMode mode) {
  ++levelSerial_;
  ballTimes = 0;
  rewardStar = 0;
  numberPool.clear();
  matchs.clear();
  cards.clear();
  columnOf_.clear();  // until the new tables' columns are in
  holders_.clear();
  security.clear();
  securityBingo.clear();
  levelMode = mode;
  rewardType = RandomRewardType::Cash;
  ballAmount = 0;

  ConfigManager& config = ConfigManager::Instance();
  if (!config.IsInitialized()) {
    engine::Log::Error("LevelModel: the game tables are not loaded; the level cannot start");
    return false;
  }
  const SystemConfig& sys = config.systemConfig();
  ranges_ = config.cardConfig().Ranges();
  const LevelConfigStruct* row = config.levelConfig().GetConfig(mode);
  if (!row) return false;

  ballAmount = sys.LevelBallAmount.Value;
  cards.reserve(static_cast<size_t>(row->CardNumber));
  for (int serial = 0; serial < row->CardNumber; ++serial) {
    cards.emplace_back(serial, config.cardConfig());
    if (!cards.back().IsValid()) {
      engine::Log::Errorf("LevelModel: card {} could not be built; the level cannot start", serial);
      cards.clear();
      ballAmount = 0;
      return false;
    }
  }
  numberPool.reserve(static_cast<size_t>(sys.PoolSize()));
  poolMin_ = sys.MinCardNumber.Value;
  seen_.assign(static_cast<size_t>(sys.PoolSize()), 0);
  columnOf_.resize(static_cast<size_t>(sys.PoolSize()));
  for (size_t i = 0; i < columnOf_.size(); ++i)
    columnOf_[i] = static_cast<uint8_t>(ToInt(ranges_.Of(poolMin_ + static_cast<int32_t>(i))));
  for (int n = sys.MinCardNumber.Value; n <= sys.MaxCardNumber.Value; ++n) numberPool.push_back(n);
  // Which cards carry each pool number (kept for up to 32 cards; more use the plain search).
  holders_.assign(cards.size() <= 32 ? static_cast<size_t>(sys.PoolSize()) : 0, 0);
  for (size_t k = 0; k < cards.size() && !holders_.empty(); ++k)
    for (const auto& column : cards[k].cells)
      for (const CellData& cell : column) {
        const size_t slot = static_cast<size_t>(cell.number) - static_cast<size_t>(poolMin_);
        if (cell.number >= poolMin_ && slot < holders_.size()) holders_[slot] |= 1u << k;
      }
  matchs.reserve(static_cast<size_t>(ballAmount));
  InitSecurity(sys.LevelBallAmount.Value, row->Security, row->Bingo);
  return true;
}

void LevelModel::InitSecurity(int ballAmountTotal, int securityTarget, int bingoLines) {
  security.clear();
  securityBingo.clear();

  // Spacing: every (count + 1)-th position from 2 to A - 3 is a security position.
  const int count = securityTarget > 0 ? kSecuritySpan / securityTarget : 0;
  std::vector<int32_t> spare;
  int skip = 0;
  for (int position = 2; position <= ballAmountTotal - 3; ++position) {
    if (skip == 0) {
      security.push_back(position);
      skip = count;
    } else {
      spare.push_back(position);
      --skip;
    }
  }

  // Top-up from the spare positions when the spacing gave fewer than the target.
  if (static_cast<int>(security.size()) < securityTarget && !spare.empty()) {
    spare = Mox::ArrayUtils::RandomSortList(spare);
    const int take = std::min(static_cast<int>(spare.size()), securityTarget - static_cast<int>(security.size()));
    for (int k = 0; k < take; ++k) {
      const int at = Rng().Range(0, static_cast<int>(spare.size()) - 1);
      security.push_back(spare[static_cast<size_t>(at)]);
      spare.erase(spare.begin() + at);
    }
  }

  // No guaranteed line: nothing to schedule (every security position draws a must-hit ball).
  if (bingoLines <= 0 || cards.empty()) return;

  // The guaranteed numbers: one security line of a randomly chosen card per guaranteed line.
  std::deque<int32_t> numbers;
  for (int b = 0; b < bingoLines; ++b) {
    CardData& card = cards[static_cast<size_t>(Rng().Range(0, static_cast<int>(cards.size())))];
    for (int32_t n : Mox::ArrayUtils::RandomSortList(card.GetSecurity())) numbers.push_back(n);
  }

  // Distribution: each line's numbers are spread over one chunk of the sorted positions.
  std::vector<int32_t> positions = security;
  std::sort(positions.begin(), positions.end());
  const int n = static_cast<int>(positions.size());
  const int gap = numbers.empty() ? 0 : n / (4 * bingoLines);
  const int chunk = n / bingoLines;
  for (int c = 0; c < bingoLines && !numbers.empty(); ++c) {
    const int begin = c * chunk;
    const int end = std::min((c + 1) * chunk, n);
    int k = -1;
    int assigned = 0;
    std::vector<int32_t> aside;
    for (int i = begin; i < end; ++i) {
      const int32_t position = positions[static_cast<size_t>(i)];
      const bool first = k == -1;
      ++k;
      if ((first || k > gap) && !numbers.empty()) {
        securityBingo[position] = numbers.front();
        numbers.pop_front();
        ++assigned;
        k = 0;
      } else {
        aside.push_back(position);
      }
    }
    if (assigned <= 3) {
      size_t next = 0;
      for (int t = 0; t < 4 - assigned && next < aside.size() && !numbers.empty(); ++t) {
        securityBingo[aside[next++]] = numbers.front();
        numbers.pop_front();
      }
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Cards and lines
// ---------------------------------------------------------------------------------------------
bool LevelModel::IsCardFinsh(int cardIndex) const {
  if (cardIndex < 0 || cardIndex >= static_cast<int>(cards.size())) return false;
  return cards[static_cast<size_t>(cardIndex)].IsFinsh();
}

AlphabetType LevelModel::getBallType(int number) const {
  const size_t slot = static_cast<size_t>(number) - static_cast<size_t>(poolMin_);
  if (number >= poolMin_ && slot < columnOf_.size()) return static_cast<AlphabetType>(columnOf_[slot]);
  return ranges_.Of(number);
}

bool LevelModel::IsAuditMode() const { return auditMode && auditMode(); }

void LevelModel::CheckCardBingo(int serial, const CellData& cell) {
  if (serial < 0 || serial >= static_cast<int>(cards.size())) {
    engine::Log::Errorf("LevelModel: no card {} in this level", serial);
    return;
  }
  std::vector<BingoLine> lines = cards[static_cast<size_t>(serial)].CheckBinGo(cell);
  if (lines.empty()) return;
  BingoLines payload;
  payload.emplace(serial, std::move(lines));
  StartBingo(payload);
}

void LevelModel::AddRandomRewardProgress() {
  rewardStar += 1;
  if (rewardStar < Constant::RandomRewardStar) {
    Mox::EventManager::sendEvent(EventID::EVENT_REFRESH_RANDOM_REWARD, std::optional<RewardDrop>());
    return;
  }
  const bool audit = IsAuditMode();
  // Audit mode never drops scratch cards, even when it was switched on during the level.
  if (audit && rewardType == RandomRewardType::ScratchCard) rewardType = RandomRewardType::Cash;
  RandomReward(rewardType);
  rewardStar = 0;
  const RandomRewardType last = audit ? RandomRewardType::Star : RandomRewardType::ScratchCard;
  rewardType =
      ToInt(rewardType) >= ToInt(last) ? RandomRewardType::Cash : static_cast<RandomRewardType>(ToInt(rewardType) + 1);
}

void LevelModel::RandomReward(RandomRewardType type) {
  const int count = type == RandomRewardType::ScratchCard && levelMode == LevelMode::CardByFour ? 2 : 3;
  const bool told = Mox::EventManager::HasListeners(EventID::EVENT_REFRESH_RANDOM_REWARD);  // else no payload
  std::optional<RewardDrop> payload;
  RewardDrop* numbers = told ? &payload.emplace(cards.size()) : nullptr;
  // The buffers kept from the last drop (taken out while in use: a listener may drop again).
  std::vector<std::vector<CellData*>> drop = std::move(drop_);
  if (drop.size() < cards.size()) drop.resize(cards.size());
  bool anyUnfinished = false;
  for (size_t k = 0; k < cards.size(); ++k) {
    drop[k].clear();
    if (cards[k].IsFinsh()) continue;
    anyUnfinished = true;
    cards[k].SetRandomReward(type, count, drop[k]);
    if (numbers)
      for (const CellData* cell : drop[k]) (*numbers)[k].push_back(cell->number);
  }
  if (anyUnfinished && told) Mox::EventManager::sendEvent(EventID::EVENT_REFRESH_RANDOM_REWARD, payload);
  if (type != RandomRewardType::Star) {
    drop_ = std::move(drop);
    return;
  }

  // Stars mark cells without their balls: each may complete lines.
  BingoLines gathered;
  for (size_t k = 0; k < cards.size(); ++k) {
    CardData& card = cards[k];
    for (CellData* cell : drop[k]) {
      if (card.IsFinsh()) break;
      std::vector<BingoLine> lines = card.CheckBinGo(*cell);
      if (lines.empty()) continue;
      auto& entry = gathered[static_cast<int>(k)];
      entry.insert(entry.end(), std::make_move_iterator(lines.begin()), std::make_move_iterator(lines.end()));
    }
  }
  drop_ = std::move(drop);
  if (!gathered.empty()) StartBingo(gathered);
}

// ---------------------------------------------------------------------------------------------
// The ball draw
// ---------------------------------------------------------------------------------------------
void LevelModel::RandomBall() {
  ballTimes += 1;
  ballAmount -= 1;
  const int number = GetRandomNumber();
  if (number < 0) {
    engine::Log::Errorf("LevelModel: no number left for ball {}", ballTimes);
    return;
  }
  ballNumber = number;
  ballType = getBallType(number);
  matchs.push_back(number);
  if (Mox::EventManager::HasListeners(EventID::EVENT_RANDOM_BALL))
    Mox::EventManager::sendEvent(EventID::EVENT_RANDOM_BALL, DrawnBall{ballTimes, number, ballType, ballAmount});
}

int LevelModel::GetRandomNumber() {
  AlphabetType type = AlphabetType::B;
  bool checkSame = false;
  if (matchs.size() >= 2) {
    type = getBallType(matchs.back());
    checkSame = getBallType(matchs[matchs.size() - 2]) == type;
  }
  if (securityBingo.contains(ballTimes)) return getNumberByBingo(checkSame, type);
  if (Contains(security, ballTimes)) return getNumberByCorrect(checkSame, type);
  return getNumberByNumberPool(checkSame, type);
}

int LevelModel::getNumberByBingo(bool checkSame, AlphabetType type) {
  const int32_t n = securityBingo[ballTimes];
  DrawLog("进入保底： {}", n);
  if (isMatchsNumber(n)) {
    if (Contains(security, ballTimes)) return getNumberByCorrect(checkSame, type);
    return getNumberByNumberPool(checkSame, type);
  }
  DrawLog("保底球: {} - {}", ballTimes, n);
  RemoveCorrectMatch(n);
  return n;
}

int LevelModel::getNumberByCorrect(bool checkSame, AlphabetType type) {
  // The numbers still open on the unfinished cards, card by card, each once.
  std::vector<int32_t>& candidates = candidates_;
  candidates.clear();
  seen_.assign(seen_.size(), 0);
  for (const CardData& card : cards) {
    if (card.IsFinsh()) continue;
    for (int32_t n : card.matchs) {
      if (checkSame && getBallType(n) == type) continue;
      const size_t slot = static_cast<size_t>(n - poolMin_);
      if (n >= poolMin_ && slot < seen_.size()) {
        if (seen_[slot]) continue;
        seen_[slot] = 1;
      } else if (Contains(candidates, n)) {
        continue;
      }
      candidates.push_back(n);
    }
  }
  // Nothing open on the unfinished cards (outside the guarded column): a pool ball instead.
  if (candidates.empty()) return getNumberByNumberPool(checkSame, type);
  RandomSortInto(candidates, shuffled_);
  const int32_t n = shuffled_[static_cast<size_t>(Rng().Range(0, static_cast<int>(shuffled_.size()) - 1))];
  DrawLog("必中球: {} - {}", ballTimes, n);
  RemoveCorrectMatch(n);
  return n;
}

int LevelModel::getNumberByNumberPool(bool checkSame, AlphabetType type) {
  const std::vector<int32_t>* candidates = &numberPool;
  if (checkSame) {
    candidates_.clear();
    for (int32_t n : numberPool)
      if (getBallType(n) != type) candidates_.push_back(n);
    RandomSortInto(candidates_, shuffled_);
    candidates = &shuffled_;
  } else {
    RandomSortInto(numberPool, shuffled_);
    numberPool.swap(shuffled_);
  }
  if (candidates->empty()) {
    // Only the guarded column is left: take it rather than draw nothing.
    if (checkSame) return getNumberByNumberPool(false, type);
    return -1;
  }
  const size_t at = static_cast<size_t>(Rng().Range(0, static_cast<int>(candidates->size()) - 1));
  const int32_t n = (*candidates)[at];
  DrawLog("随机球: {} - {}", ballTimes, n);
  if (candidates == &numberPool) {
    // Drawn straight from the pool: its place there is known (pool numbers are unique).
    ForgetOnCards(n);
    numberPool.erase(numberPool.begin() + static_cast<std::ptrdiff_t>(at));
  } else {
    RemoveCorrectMatch(n);
  }
  return n;
}

void LevelModel::RemoveCorrectMatch(int number) {
  ForgetOnCards(number);
  Erase(numberPool, number);
}

void LevelModel::ForgetOnCards(int number) {
  const size_t slot = static_cast<size_t>(number) - static_cast<size_t>(poolMin_);
  if (number >= poolMin_ && slot < holders_.size()) {
    // Only the cards that carry the number can be waiting for it.
    for (uint32_t mask = holders_[slot]; mask != 0; mask &= mask - 1) {
      CardData& card = cards[static_cast<size_t>(__builtin_ctz(mask))];
      if (!card.IsFinsh()) card.EraseMatch(number);
    }
  } else {
    // The cards are built from the same table as the model's columns.
    const int column = ToInt(getBallType(number));
    for (CardData& card : cards)
      if (!card.IsFinsh()) card.UpdateMatchs(number, column);
  }
}

bool LevelModel::isMatchsNumber(int number) const { return Contains(matchs, number); }
