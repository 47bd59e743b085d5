// The level model: the bingo level being played (mode, cards, ball pool, drawn balls, the
// schedule of guaranteed balls and the random reward bar) and the player's persisted level
// counters (LevelData, stored as JSON under "LevelModel"). It builds a level, decides in
// advance at which positions a guaranteed number is drawn, draws each ball, checks cards for
// new lines and drops random rewards every few marked cells; it tells the level view through
// the game's events. It knows no controller and owns no timer: new lines go out through
// `bingoFound` (the controller pauses the draw and shows them), and the audit switch is asked
// through `auditMode`. Depends on CardData, the game tables, the framework's model registry and
// event bus.
#pragma once

#include "engine/core/Signal.h"
#include "framework/registry/BaseModel.h"
#include "game/bingo/CardData.h"
#include "game/common/BingoTypes.h"
#include "game/common/EventID.h"

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

// The persisted record, with the values of a new player.
struct LevelData : Mox::ModelData {
  int pass = 0;         // levels finished (settlement shown), all time
  int bingoTimes = 0;   // kept in the record
  int cashReceive = 0;  // cash cells collected, all time
  int startTimes = 0;   // levels started, all time
  int finishTimes = 0;  // levels finished, all time

  template <class R, class V>
  static void Fields(R& r, V& v) {
    v("pass", r.pass);
    v("bingoTimes", r.bingoTimes);
    v("cashReceive", r.cashReceive);
    v("startTimes", r.startTimes);
    v("finishTimes", r.finishTimes);
  }

  // Stored counts below 0 or beyond any play start again from 0.
  void CheckRanges(Mox::JsonReadIssues& issues) {
    constexpr int kMax = 1'000'000'000;
    Mox::KeepInRange(pass, 0, kMax, 0, "pass", issues);
    Mox::KeepInRange(bingoTimes, 0, kMax, 0, "bingoTimes", issues);
    Mox::KeepInRange(cashReceive, 0, kMax, 0, "cashReceive", issues);
    Mox::KeepInRange(startTimes, 0, kMax, 0, "startTimes", issues);
    Mox::KeepInRange(finishTimes, 0, kMax, 0, "finishTimes", issues);
  }
};

class LevelModel : public Mox::BaseModel<LevelData> {
 public:
  // While one lives on this thread, new level models keep their record in memory only, under
  // no preference key (the economy simulator's throwaway players). The game's model is always
  // stored.
  class InMemoryScope {
   public:
    InMemoryScope();
    ~InMemoryScope();
    InMemoryScope(const InMemoryScope&) = delete;
    InMemoryScope& operator=(const InMemoryScope&) = delete;

   private:
    bool previous_;
  };

  LevelModel();
  ~LevelModel() override;

  // ---- persisted counters (each setter saves at once) --------------------------------------
  int passTotal() const { return data->pass; }
  void SetPassTotal(int value);
  int bingoTotal() const { return data->bingoTimes; }
  void SetBingoTotal(int value);
  int startTimes() const { return data->startTimes; }
  void SetStartTimes(int value);
  int finishTimes() const { return data->finishTimes; }
  void SetFinishTimes(int value);
  int cashReceive() const { return data->cashReceive; }
  void SetCashReceive(int value);

  // ---- level start --------------------------------------------------------------------------
  // Resets the level state and builds cards, ball pool and guaranteed-ball schedule. False
  // (logged) when the tables are not loaded or a card cannot be built.
  [[nodiscard]] bool InitLevel(LevelMode mode);
  // New lines on some cards (a tap or a star drop): card position -> its new lines.
  engine::Signal<const BingoLines&> bingoFound;
  // Asked at every reward drop: audit mode never drops scratch cards. None: not audit.
  std::function<bool()> auditMode;

  // ---- cards and lines ----------------------------------------------------------------------
  bool IsCardFinsh(int cardIndex) const;
  // The column of a number (first range holding it, else O).
  AlphabetType getBallType(int number) const;
  // After a tap: new lines go out through bingoFound.
  void CheckCardBingo(int serial, const CellData& cell);
  // Counts one marked cell towards the reward bar; a full bar drops a reward.
  void AddRandomRewardProgress();
  // One reward drop of `type` onto every unfinished card.
  void RandomReward(RandomRewardType type);

  // ---- the ball draw ------------------------------------------------------------------------
  // Draws the next ball: position, number, column, history; sends EVENT_RANDOM_BALL with it.
  void RandomBall();
  // The number of the ball at position ballTimes: guaranteed, must-hit or from the pool.
  int GetRandomNumber();
  int getNumberByBingo(bool checkSame, AlphabetType type);
  int getNumberByCorrect(bool checkSame, AlphabetType type);
  int getNumberByNumberPool(bool checkSame, AlphabetType type);
  // A drawn (or tapped) number waits no longer on any unfinished card nor in the pool.
  void RemoveCorrectMatch(int number);
  // Whether `number` has been drawn in this level.
  bool isMatchsNumber(int number) const;

  // ---- inspection -------------------------------------------------------------------------
  // Increases at every InitLevel; late callbacks of an earlier level compare it.
  int levelSerial() const { return levelSerial_; }

  // ---- level state (valid from InitLevel to the next InitLevel) ----------------------------
  LevelMode levelMode = LevelMode::CardByOne;
  int ballTimes = 0;                     // balls drawn; the ball being drawn has this position after the increment
  int ballAmount = 0;                    // balls still to draw
  std::vector<int32_t> numberPool;       // numbers not drawn yet
  std::vector<int32_t> matchs;           // numbers drawn, in draw order
  std::vector<int32_t> security;         // security ball positions
  std::map<int, int32_t> securityBingo;  // position -> guaranteed number
  std::vector<CardData> cards;           // index = card serial
  AlphabetType ballType = AlphabetType::B;
  int32_t ballNumber = 0;
  RandomRewardType rewardType = RandomRewardType::Cash;
  int rewardStar = 0;

 private:
  void InitSecurity(int ballAmountTotal, int securityTarget, int bingoLines);
  // The card half of RemoveCorrectMatch: the number no longer waits on any unfinished card.
  void ForgetOnCards(int number);
  bool IsAuditMode() const;
  void StartBingo(const BingoLines& lines) { bingoFound.Invoke(lines); }

  ColumnRanges ranges_{};  // the card table's columns, copied at level start
  // Scratch buffers of the draw, kept between balls.
  std::vector<int32_t> candidates_;
  std::vector<int32_t> shuffled_;
  std::vector<uint8_t> seen_;                 // by number - poolMin_
  std::vector<uint8_t> columnOf_;             // the column of each pool number, by number - poolMin_
  std::vector<uint32_t> holders_;             // the cards (bits by position) carrying each pool number
  std::vector<std::vector<CellData*>> drop_;  // a reward drop's cells, by card
  int32_t poolMin_ = 0;
  int levelSerial_ = 0;
};
