// The level's rules written out plainly: cards, the ball draw, taps, lines, the reward bar,
// bingo pauses and the prize wheel's wait, on a timeline of plain structs.
#include "PlainLevels.h"

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/common/Constant.h"
#include "game/common/config/ConfigManager.h"
#include "game/common/config/TruntableConfig.h"

#include "sim/SimOptions.h"
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <map>
#include <queue>
#include <vector>

namespace whole {

namespace {

// The waits of the views around a level, as the simulator's stand-ins time them.
constexpr double kStartAnimation = 1.5;
// Each ball's countdown is this delay plus the seconds of the chosen speed; see StartBall.
constexpr double kBallDelay = 0.5;
constexpr double kBingoDelay = 1.0;
// Added once for each line beyond the first in one bingo, so two lines on a card wait 1.25 s
// longer than one.
constexpr double kLineStep = 1.25;
constexpr double kLineCells = 4 * 0.15 + 0.25;
constexpr double kBingoAnimation = 1.5 + 1.0;
constexpr double kWheelSpin = 5.0;
constexpr double kPrizeView = 1.5;
// Divided by the level's security count, in whole numbers, to give how many ball positions are
// skipped between two security positions.
constexpr int kSecuritySpan = 23;
constexpr size_t kFinishLines = 3;

// The configuration values copied once into plain fields, so that playing a level needs no table
// lookups. The reward pointer is borrowed from the configuration and must stay valid while levels
// are played.
struct Tables {
  int poolMin = 0, poolMax = 0, balls = 0, cards = 0, security = 0, bingo = 0, coinReward = 0;
  std::array<std::pair<int, int>, 5> columns{};
  engine::Money settleMin, settleMax;
  int wheelSegments = 0;
  const LevelReward* reward = nullptr;

  // Both ends of a column's range belong to it. A number outside all five ranges counts as column
  // 4.
  int ColumnOf(int n) const {
    for (int c = 0; c < 5; ++c)
      if (columns[static_cast<size_t>(c)].first <= n && n <= columns[static_cast<size_t>(c)].second) return c;
    return 4;
  }
};

// The list shuffle of the draw: each element in turn inserted at a drawn index.
std::vector<int> Shuffled(const std::vector<int>& list, engine::Random& rng) {
  std::vector<int> out;
  out.reserve(list.size());
  for (int n : list) out.insert(out.begin() + rng.Range(0, static_cast<int>(out.size())), n);
  return out;
}

// A number that is not in the list is ignored, which Take relies on: it tries each unfinished
// card, whether or not the card holds the number.
void Remove(std::vector<int>& list, int n) {
  auto it = std::find(list.begin(), list.end(), n);
  if (it != list.end()) list.erase(it);
}

bool Has(const std::vector<int>& list, int n) { return std::find(list.begin(), list.end(), n) != list.end(); }

struct Cell {
  int number = 0;
  bool marked = false;
  int reward = 0;  // 0 none, 1 coin, 2 cash, 3 scratch card
};

struct Card {
  Cell cell[5][5];  // [column][row]
  // Candidate lines for Guarantee: the middle column, the middle row, both diagonals and the
  // corners, four numbers each because the centre is left out. Guarantee erases the ones it uses.
  std::vector<std::vector<int>> security;
  std::vector<int> open;  // numbers still waiting for their ball
  unsigned lineMask = 0;  // the lines counted: columns 0-4, rows 5-9, diagonals 10-11, corners 12
  size_t lines = 0;
  bool Finished() const { return lines >= kFinishLines; }
  // Looks only in the number's own column, as Build fills each column from its own range. Returns
  // null when the card does not have the number.
  Cell* Find(int n, const Tables& t) {
    for (Cell& c : cell[t.ColumnOf(n)])
      if (c.number == n) return &c;
    return nullptr;
  }
};

enum class Kind { FirstBall, BallEnd, Tap, BingoDone, WheelDone, PrizeDone };

// For BallEnd the card field carries the countdown serial instead of a card index; FirstBall,
// WheelDone and PrizeDone use neither card nor number.
struct Event {
  double time;
  uint64_t seq;
  Kind kind;
  int card;
  int number;
  // With std::greater this puts the earliest event on top of the queue. The sequence number breaks
  // ties, so events of the same time run in the order they were added.
  bool operator>(const Event& o) const { return time > o.time || (time == o.time && seq > o.seq); }
};

// Plays one level as a queue of timed events: each handled event changes the cards and adds later
// events, until the level settles. The generators and the cash count are references, so they carry
// on from one level to the next.
class Level {
 public:
  Level(const Tables& t, const SimOptions& o, engine::Random& rng, engine::Random& bot, int& cashReceive)
      : t_(t), o_(o), rng_(rng), bot_(bot), cashReceive_(cashReceive) {}

  // Plays one level from game time `start`; returns its end.
  double Play(double start, PlainTotals& totals) {
    Build();
    now_ = start;
    At(now_ + kStartAnimation, Kind::FirstBall);
    bool wasPaused = false;
    while (!settled_ && !events_.empty()) {
      now_ = events_.top().time;
      // Events within a nanosecond of the first form one batch at one game time, including those
      // added while the batch runs. Settling stops it at once and leaves the rest unplayed.
      while (!events_.empty() && events_.top().time <= now_ + 1e-9 && !settled_) {
        const Event e = events_.top();
        events_.pop();
        Handle(e);
      }
      // Compared only between batches, so a pause released and taken again inside one batch, as
      // WheelDone does, does not count as over. Taps held back during the pause are then given a
      // fresh reaction time.
      if (wasPaused && pauses_ == 0) {
        std::vector<std::pair<int, int>> again;
        again.swap(postponed_);
        for (auto [card, number] : again) At(now_ + o_.reaction, Kind::Tap, card, number);
      }
      wasPaused = pauses_ > 0;
    }
    totals.levels += 1;
    totals.balls += ballTimes_;
    for (const Card& card : cards_) {
      totals.lines += static_cast<int64_t>(card.lines);
      totals.finishedCards += card.Finished() ? 1 : 0;
    }
    // Only this level's share is added, since the clock runs on from level to level.
    totals.gameSeconds += now_ - start;
    return now_;
  }

 private:
  void At(double time, Kind kind, int card = 0, int number = 0) { events_.push({time, seq_++, kind, card, number}); }

  // ---- the level's start --------------------------------------------------------------------
  void Build() {
    // Fresh cards clear the marks, rewards, line masks and security lists together.
    cards_.assign(static_cast<size_t>(t_.cards), Card{});
    for (Card& card : cards_) {
      for (int c = 0; c < 5; ++c) {
        std::vector<int> candidates;
        for (int n = t_.columns[static_cast<size_t>(c)].first; n <= t_.columns[static_cast<size_t>(c)].second; ++n)
          candidates.push_back(n);
        std::vector<int> shuffled = Shuffled(candidates, rng_);
        for (int r = 0; r < 5; ++r) {
          int n = shuffled[static_cast<size_t>(r)];
          // With more than five candidates left, a number is drawn and erased, so none repeats in
          // the column. Once five remain, the entry at the row's own index is taken. With seven
          // candidates, rows 0 and 1 draw and rows 2 to 4 read indices 2 to 4. A column range must
          // hold at least five numbers.
          if (shuffled.size() > 5) {
            const int at = rng_.Range(0, static_cast<int>(shuffled.size()) - 1);
            n = shuffled[static_cast<size_t>(at)];
            shuffled.erase(shuffled.begin() + at);
          }
          // The centre starts marked and stays out of the open list, though it keeps a number.
          // That number can still be drawn, but it leads to no tap.
          const bool centre = c == 2 && r == 2;
          card.cell[c][r] = {n, centre, 0};
          if (!centre) card.open.push_back(n);
        }
      }
      // Skips marked cells, so the lines through the centre give four numbers. It has to run after
      // all five columns are filled.
      auto line = [&](auto at) {
        std::vector<int> numbers;
        for (int i = 0; i < 5; ++i)
          if (!at(i).marked) numbers.push_back(at(i).number);
        card.security.push_back(numbers);
      };
      line([&](int i) -> Cell& { return card.cell[2][i]; });
      line([&](int i) -> Cell& { return card.cell[i][2]; });
      line([&](int i) -> Cell& { return card.cell[i][i]; });
      line([&](int i) -> Cell& { return card.cell[i][4 - i]; });
      card.security.push_back(
          {card.cell[0][0].number, card.cell[0][4].number, card.cell[4][0].number, card.cell[4][4].number});
      // The first coin and cash cells, drawn as the card model draws them: a column, then a row,
      // each below 4, so the last column and the last row never hold one.
      for (int i = 0; i < 4; ++i) {
        // Draws again until it hits a cell that is neither the centre nor already rewarded. The
        // four rounds give coin, cash, coin, cash.
        for (;;) {
          Cell& cell = card.cell[rng_.Range(0, 4)][rng_.Range(0, 4)];
          if (cell.marked || cell.reward != 0) continue;
          cell.reward = i % 2 == 0 ? 1 : 2;
          break;
        }
      }
    }
    pool_.clear();
    for (int n = t_.poolMin; n <= t_.poolMax; ++n) pool_.push_back(n);
    // Indexed by number minus poolMin, so the smallest number has index 0.
    drawn_.assign(static_cast<size_t>(t_.poolMax - t_.poolMin + 1), false);
    history_.clear();
    ballsLeft_ = t_.balls;
    ballTimes_ = 0;
    rewardStar_ = 0;
    rewardType_ = 0;
    pauses_ = 0;
    bingoCards_ = 0;
    bingoPauses_ = 0;
    running_ = false;
    settled_ = false;
    countdown_ = false;
    missed_.clear();
    postponed_.clear();
    events_ = {};
    // Comes after the cards are dealt, because it picks from their security lists.
    Guarantee();
  }

  // Which ball positions draw a number still open on a card, and which of them a number of a
  // chosen card's security line.
  void Guarantee() {
    security_.clear();
    guaranteed_.clear();
    const int every = t_.security > 0 ? kSecuritySpan / t_.security : 0;
    std::vector<int> spare;
    int skip = 0;
    // Positions count from 1, as StartBall raises ballTimes_ before it draws. The first ball and
    // the last three are never security positions. With security 5 and 30 balls, 23 / 5 skips 4
    // positions each time, which gives 2, 7, 12, 17, 22 and 27.
    for (int p = 2; p <= t_.balls - 3; ++p) {
      if (skip == 0) {
        security_.push_back(p);
        skip = every;
      } else {
        spare.push_back(p);
        --skip;
      }
    }
    // The even spacing can give too few positions. With security 7 and 20 balls it gives 2, 6, 10
    // and 14, so three more are drawn from the spares.
    if (static_cast<int>(security_.size()) < t_.security && !spare.empty()) {
      spare = Shuffled(spare, rng_);
      const int take = std::min(static_cast<int>(spare.size()), t_.security - static_cast<int>(security_.size()));
      for (int k = 0; k < take; ++k) {
        const int at = rng_.Range(0, static_cast<int>(spare.size()) - 1);
        security_.push_back(spare[static_cast<size_t>(at)]);
        spare.erase(spare.begin() + at);
      }
    }
    // Also keeps the divisions by the bingo count below from dividing by zero.
    if (t_.bingo <= 0 || cards_.empty()) return;
    std::deque<int> numbers;
    for (int b = 0; b < t_.bingo; ++b) {
      // The upper bound is exclusive here, so the index stays inside cards_. The same card may be
      // picked more than once.
      Card& card = cards_[static_cast<size_t>(rng_.Range(0, static_cast<int>(cards_.size())))];
      std::vector<int> line;
      if (!card.security.empty()) {
        const int at = rng_.Range(0, static_cast<int>(card.security.size()) - 1);
        line = card.security[static_cast<size_t>(at)];
        // Erased so that a later pick of this card gets another line. A card with no lines left
        // adds no numbers.
        card.security.erase(card.security.begin() + at);
      }
      for (int n : Shuffled(line, rng_)) numbers.push_back(n);
    }
    // Positions topped up from the spares were appended out of order, and the spacing below needs
    // them ascending.
    std::vector<int> positions = security_;
    std::sort(positions.begin(), positions.end());
    const int n = static_cast<int>(positions.size());
    // Each bingo gets a chunk of positions, and its numbers are spread with at least gap positions
    // between them. With 24 positions and 2 bingos, chunk is 12 and gap is 3, so the first chunk
    // uses indices 0, 4 and 8.
    const int gap = numbers.empty() ? 0 : n / (4 * t_.bingo);
    const int chunk = n / t_.bingo;
    for (int c = 0; c < t_.bingo && !numbers.empty(); ++c) {
      int k = -1, assigned = 0;
      std::vector<int> aside;
      for (int i = c * chunk; i < std::min((c + 1) * chunk, n); ++i) {
        const bool first = k == -1;
        ++k;
        if ((first || k > gap) && !numbers.empty()) {
          guaranteed_[positions[static_cast<size_t>(i)]] = numbers.front();
          numbers.pop_front();
          ++assigned;
          k = 0;
        } else {
          aside.push_back(positions[static_cast<size_t>(i)]);
        }
      }
      // Brings a chunk up to four numbers from the positions it passed over. In the case of 24
      // positions, three were assigned, so index 1 takes the fourth. The count in assigned stays
      // fixed here; the index a does the counting.
      for (size_t a = 0; assigned <= 3 && a < aside.size() && static_cast<int>(a) < 4 - assigned && !numbers.empty();
           ++a) {
        guaranteed_[aside[a]] = numbers.front();
        numbers.pop_front();
      }
    }
  }

  // ---- the draw -----------------------------------------------------------------------------
  void Take(int n) {
    // Finished cards keep their open list untouched, as FromCards no longer reads it.
    for (Card& card : cards_)
      if (!card.Finished()) Remove(card.open, n);
    Remove(pool_, n);
  }

  // Draws from the numbers not yet called. With checkSame the given column is left out; if that
  // leaves nothing, it tries once more with all columns. Returns -1 only when the pool is empty.
  int FromPool(bool checkSame, int column) {
    std::vector<int> candidates;
    if (checkSame) {
      for (int n : pool_)
        if (t_.ColumnOf(n) != column) candidates.push_back(n);
      candidates = Shuffled(candidates, rng_);
    } else {
      pool_ = Shuffled(pool_, rng_);
      candidates = pool_;
    }
    if (candidates.empty()) return checkSame ? FromPool(false, column) : -1;
    const int n = candidates[static_cast<size_t>(rng_.Range(0, static_cast<int>(candidates.size()) - 1))];
    Take(n);
    return n;
  }

  // Draws a number that some unfinished card still waits for, and falls back to the pool when
  // there is none outside a barred column.
  int FromCards(bool checkSame, int column) {
    std::vector<int> candidates;
    for (const Card& card : cards_) {
      if (card.Finished()) continue;
      // A number open on several cards is listed once, so it is no likelier than the others.
      for (int n : card.open)
        if (!(checkSame && t_.ColumnOf(n) == column) && !Has(candidates, n)) candidates.push_back(n);
    }
    if (candidates.empty()) return FromPool(checkSame, column);
    candidates = Shuffled(candidates, rng_);
    const int n = candidates[static_cast<size_t>(rng_.Range(0, static_cast<int>(candidates.size()) - 1))];
    Take(n);
    return n;
  }

  int Draw() {
    int column = 0;
    bool checkSame = false;
    // When the last two balls share a column, the next random draw avoids it. A guaranteed number
    // is not held to this.
    if (history_.size() >= 2) {
      column = t_.ColumnOf(history_.back());
      checkSame = t_.ColumnOf(history_[history_.size() - 2]) == column;
    }
    const bool secure = Has(security_, ballTimes_);
    if (auto g = guaranteed_.find(ballTimes_); g != guaranteed_.end()) {
      // The number may have come up already, by chance or for another card. The ball is then drawn
      // like any other security ball, since guaranteed positions are all taken from security_.
      if (!drawn_[static_cast<size_t>(g->second - t_.poolMin)]) {
        Take(g->second);
        return g->second;
      }
    }
    return secure ? FromCards(checkSame, column) : FromPool(checkSame, column);
  }

  void StartBall() {
    running_ = true;
    countdown_ = true;
    countdownLeft_ = kBallDelay + Constant::SpeedSeconds(o_.speed);
    if (pauses_ == 0) RunCountdown();
    ballTimes_ += 1;
    ballsLeft_ -= 1;
    const int n = Draw();
    // With no number left the countdown is already running, so the level still counts down its
    // remaining balls and settles.
    if (n < 0) return;
    drawn_[static_cast<size_t>(n - t_.poolMin)] = true;
    history_.push_back(n);
    // The bot looks at its cards.
    std::vector<std::pair<int, int>> again;
    // Emptied before the loops, because Look may add to missed_ again. A tap missed now is
    // therefore looked at again on the next ball, not on this one.
    again.swap(missed_);
    for (size_t k = 0; k < cards_.size(); ++k) {
      if (cards_[k].Finished()) continue;
      if (const Cell* cell = cards_[k].Find(n, t_); cell && !cell->marked) Look(static_cast<int>(k), n);
    }
    for (auto [card, number] : again) Look(card, number);
  }

  // One chance in the bot's stream decides between a tap after the reaction time and another look
  // at the next ball.
  void Look(int card, int number) {
    if (bot_.Next01() < o_.miss)
      missed_.emplace_back(card, number);
    else
      At(now_ + o_.reaction, Kind::Tap, card, number);
  }

  // ---- pauses of the ball countdown --------------------------------------------------------
  void RunCountdown() {
    // The serial marks this run of the countdown. BallEnd events of earlier runs stay in the
    // queue, and Handle drops them because their serial no longer matches.
    countdownEnd_ = now_ + countdownLeft_;
    ++countdownSerial_;
    At(countdownEnd_, Kind::BallEnd, countdownSerial_);
  }
  void Pause() {
    // Pauses nest, and only the first one freezes the countdown. With the end at 10.0 and a pause
    // at 8.5, 1.5 s are kept; a last Resume at 12.0 sets the new end to 13.5.
    if (pauses_++ == 0 && countdown_) {
      countdownLeft_ = countdownEnd_ - now_;
      ++countdownSerial_;  // the pending end no longer counts
    }
  }
  void Resume() {
    // Only the release of the last pause restarts the countdown, with the time that was left.
    if (pauses_ > 0 && --pauses_ == 0 && countdown_) RunCountdown();
  }

  // ---- taps, lines and rewards ----------------------------------------------------------------
  void Tap(int k, int number) {
    if (!running_) return;
    // The cell stays unmarked during a pause. Play schedules the tap again once the pause is over.
    if (pauses_ > 0) {
      postponed_.emplace_back(k, number);
      return;
    }
    Card& card = cards_[static_cast<size_t>(k)];
    Cell* cell = card.Find(number, t_);
    // Between the look and the tap the card may have finished or a star may have marked the cell.
    if (card.Finished() || !cell || cell->marked) return;
    cell->marked = true;
    Take(number);
    if (cell->reward == 2) {
      // The count runs across levels, and the new value selects the cash gear. The drawn amount is
      // not kept.
      ++cashReceive_;
      if (const auto gear = t_.reward->GetCashGear(cashReceive_)) (void)engine::DrawMoney(rng_, gear->Min, gear->Max);
    }
    const int found = Lines(card, *cell);
    if (found > 0) Bingo({{k, found}});
    // Only taps fill the reward bar; cells marked by stars in Drop do not.
    if (++rewardStar_ >= Constant::RandomRewardStar) Drop();
  }

  // Counts the new lines through `cell`.
  int Lines(Card& card, const Cell& cell) {
    // Finds the position by address, so the argument must be a cell of this very card, not a copy.
    int column = 0, row = 0;
    for (int c = 0; c < 5; ++c)
      for (int r = 0; r < 5; ++r)
        if (&card.cell[c][r] == &cell) column = c, row = r;
    auto full = [&](auto at) {
      for (int i = 0; i < 5; ++i)
        if (!at(i).marked) return false;
      return true;
    };
    int found = 0;
    auto count = [&](int id, bool complete) {
      // The mask keeps a full line from being counted twice when Lines is called for another of
      // its cells.
      if (!complete || (card.lineMask >> id & 1u)) return;
      card.lineMask |= 1u << id;
      ++card.lines;
      ++found;
    };
    // Only the lines through this cell can be new. For column 0, row 4 these are ids 0, 9, 11 and
    // 12.
    count(column, full([&](int i) -> Cell& { return card.cell[column][i]; }));
    count(5 + row, full([&](int i) -> Cell& { return card.cell[i][row]; }));
    if (column == row) count(10, full([&](int i) -> Cell& { return card.cell[i][i]; }));
    if (column + row == 4) count(11, full([&](int i) -> Cell& { return card.cell[i][4 - i]; }));
    if ((column == 0 || column == 4) && (row == 0 || row == 4))
      count(12, card.cell[0][0].marked && card.cell[0][4].marked && card.cell[4][0].marked && card.cell[4][4].marked);
    return found;
  }

  // The reward bar is full: rewards (or stars) drop on every unfinished card.
  void Drop() {
    rewardStar_ = 0;
    const int type = rewardType_;
    // The types follow in a fixed cycle: cash, coin, stars, scratch cards, then cash again.
    rewardType_ = rewardType_ >= 3 ? 0 : rewardType_ + 1;
    const int count = type == 3 && t_.cards == 4 ? 2 : 3;
    std::vector<std::pair<int, int>> bingo;
    for (size_t k = 0; k < cards_.size(); ++k) {
      Card& card = cards_[k];
      if (card.Finished()) continue;
      std::vector<Cell*> free;
      // Cells that are marked or hold a reward are not eligible, so a card with few free cells
      // gets fewer drops.
      for (auto& column : card.cell)
        for (Cell& cell : column)
          if (cell.reward == 0 && !cell.marked) free.push_back(&cell);
      std::vector<Cell*> picked;
      while (static_cast<int>(picked.size()) < count && !free.empty()) {
        const int at = rng_.Range(0, static_cast<int>(free.size()) - 1);
        picked.push_back(free[static_cast<size_t>(at)]);
        free.erase(free.begin() + at);
      }
      int found = 0;
      for (Cell* cell : picked) {
        if (type != 2) {
          cell->reward = type == 0 ? 2 : type == 1 ? 1 : 3;
          continue;
        }
        cell->marked = true;
        // Leaves only this card's open list. The number stays in the pool and may still be drawn
        // for other cards.
        Remove(card.open, cell->number);
      }
      // Runs after all the stars have marked their cells, so a line completed by two of them is
      // found at the first and counted once. Counting stops when the card reaches its finishing
      // number of lines.
      if (type == 2)
        for (Cell* cell : picked) {
          if (card.Finished()) break;
          found += Lines(card, *cell);
        }
      if (found > 0) bingo.emplace_back(static_cast<int>(k), found);
    }
    // One call for all the cards, so that they share a single pause.
    if (!bingo.empty()) Bingo(bingo);
  }

  // New lines on some cards: the draw waits for their bingo sequences. Bingos that overlap add
  // their cards, and each holds its pause until the prize wheel after the last one is up.
  void Bingo(const std::vector<std::pair<int, int>>& cards) {
    bingoCards_ += static_cast<int>(cards.size());
    ++bingoPauses_;
    Pause();
    // One line takes 1.0 + 0 + 0.85 + 2.5 = 4.35 s, and two lines take 5.6 s.
    for (auto [card, lines] : cards)
      At(now_ + kBingoDelay + (lines - 1) * kLineStep + kLineCells + kBingoAnimation, Kind::BingoDone, card);
  }

  void Settle() {
    running_ = false;
    countdown_ = false;
    settled_ = true;
    (void)engine::DrawMoney(rng_, t_.settleMin, t_.settleMax);
    // The second draw happens only when the first falls below the rate, so how far the bot's
    // stream moves on depends on the outcome.
    if (bot_.Next01() < o_.doubleRate) (void)bot_.Range(0, 7);
  }

  void Handle(const Event& e) {
    switch (e.kind) {
      case Kind::FirstBall:
        StartBall();
        break;
      case Kind::BallEnd:
        // Ignores the end of a countdown that was paused or restarted since.
        if (e.card != countdownSerial_ || pauses_ > 0 || !countdown_) break;
        countdown_ = false;
        // The last ball also gets its full countdown, which leaves time for its taps before the
        // level settles.
        if (ballsLeft_ <= 0)
          Settle();
        else
          StartBall();
        break;
      case Kind::Tap:
        Tap(e.card, e.number);
        break;
      case Kind::BingoDone:
        // The prize wheel waits for the last card still in a bingo sequence; earlier ones only
        // lower the count.
        if (bingoCards_ <= 0 || --bingoCards_ > 0) break;
        if (running_) {
          // The prize wheel: a segment, the bot's double, the spin and the prize view.
          (void)rng_.Range(0, t_.wheelSegments - 1);
          (void)bot_.Next01();
          // Taken before the bingo pauses are released, so the pause count does not touch zero and
          // the countdown stays frozen through the spin.
          Pause();
          At(now_ + kWheelSpin, Kind::WheelDone);
        }
        for (; bingoPauses_ > 0; --bingoPauses_) Resume();
        break;
      case Kind::WheelDone:
        // If this was the only pause, Resume restarts the countdown and Pause freezes it at the
        // same game time, so the time left is unchanged and the BallEnd just queued goes stale.
        Resume();
        Pause();
        At(now_ + kPrizeView, Kind::PrizeDone);
        break;
      case Kind::PrizeDone:
        Resume();
        // The level ends early once all cards are finished, but only after the prize view, not at
        // the tap that finished them.
        if (running_ && std::all_of(cards_.begin(), cards_.end(), [](const Card& c) { return c.Finished(); })) Settle();
        break;
    }
  }

  // The references are not owned; what they refer to must outlive the level.
  const Tables& t_;
  const SimOptions& o_;
  engine::Random& rng_;
  engine::Random& bot_;
  int& cashReceive_;
  std::vector<Card> cards_;
  std::vector<int> pool_, history_, security_;
  std::vector<bool> drawn_;
  std::map<int, int> guaranteed_;
  std::vector<std::pair<int, int>> missed_, postponed_;
  std::priority_queue<Event, std::vector<Event>, std::greater<>> events_;
  uint64_t seq_ = 0;
  double now_ = 0;
  int ballsLeft_ = 0, ballTimes_ = 0, rewardStar_ = 0, rewardType_ = 0, pauses_ = 0, bingoCards_ = 0, bingoPauses_ = 0;
  bool running_ = false, settled_ = false, countdown_ = false;
  double countdownEnd_ = 0, countdownLeft_ = 0;
  int countdownSerial_ = 0;
};

}  // namespace

// Reads the tables once, then plays the levels one after another on a single game clock.
PlainTotals PlayPlainLevels(int64_t levels, uint64_t seed) {
  PlainTotals totals;
  ConfigManager& config = ConfigManager::Instance();
  const LevelConfigStruct* row =
      config.IsInitialized() ? config.levelConfig().GetConfig(LevelMode::CardByFour) : nullptr;
  // Without tables or a four-card row the totals stay at zero, which RunPlainLevels reports as a
  // failure when levels were asked for.
  if (!row) return totals;
  Tables t;
  t.poolMin = config.systemConfig().MinCardNumber.Value;
  t.poolMax = config.systemConfig().MaxCardNumber.Value;
  t.balls = config.systemConfig().LevelBallAmount.Value;
  t.coinReward = config.systemConfig().CellCoinReward.Value;
  t.cards = row->CardNumber;
  t.security = row->Security;
  t.bingo = row->Bingo;
  for (size_t c = 0; c < 5; ++c) {
    const auto& range = config.cardConfig().Ranges().columns[c];
    t.columns[c] = {range.min, range.max};
  }
  const RewardCofnigStruct settle = config.levelReward().GetConfig(1);
  t.settleMin = settle.MinReward;
  t.settleMax = settle.MaxReward;
  t.reward = &config.levelReward();
  const auto wheel = TruntableConfig::Load();
  t.wheelSegments = wheel ? static_cast<int>(wheel->configs.size()) : 0;

  const SimOptions options;
  // The game and the bot draw from separate generators, so a change in how often the bot draws
  // does not by itself shift the sequence behind cards and balls. The same seed gives both the
  // same start.
  engine::Random rng(seed);
  engine::Random bot(seed ^ 0xB07B07B07ull);
  int cashReceive = 0;
  double clock = 0;
  for (int64_t i = 0; i < levels; ++i) {
    Level level(t, options, rng, bot, cashReceive);
    clock = level.Play(clock, totals);
  }
  return totals;
}

int RunPlainLevels(int64_t levels, uint64_t seed) {
  engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
  // The root is set before Initialize, which loads the tables from it.
  engine::Assets::SetRoot(std::filesystem::path(BINGO_SOURCE_DIR) / "resources");
  if (!ConfigManager::Instance().Initialize()) {
    std::fputs("the game tables could not be loaded\n", stderr);
    return 1;
  }
  const PlainTotals t = PlayPlainLevels(levels, seed);
  // A run that played fewer levels than asked prints no figures and returns 1.
  if (t.levels != levels) return 1;
  fmt::print("levels {} balls {} lines {} finished {} seconds {:.1f}\n", t.levels, t.balls, t.lines, t.finishedCards,
             t.gameSeconds);
  return 0;
}

}  // namespace whole
