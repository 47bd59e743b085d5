// The game's event names for the event bus. Each value is the text of its own name.
// Payloads: EVENT_RANDOM_BALL carries the DrawnBall (LevelModel.h); EVENT_BALL_COUNTDOWN the
// share of the ball's time still to run (double, 1 -> 0); EVENT_REFRESH_RANDOM_REWARD carries
// nothing or a RewardDrop (LevelModel.h); EVENT_BINGO carries a BingoLines map; the currency
// events carry the new balance.
#pragma once

struct EventID {
  static constexpr const char* EVENT_RANDOM_BALL = "EVENT_RANDOM_BALL";
  static constexpr const char* EVENT_BALL_COUNTDOWN = "EVENT_BALL_COUNTDOWN";
  static constexpr const char* EVENT_REFRESH_RANDOM_REWARD = "EVENT_REFRESH_RANDOM_REWARD";
  static constexpr const char* EVENT_OBTAIN_RANDOM_REWARD = "EVENT_OBTAIN_RANDOM_REWARD";
  static constexpr const char* EVENT_COIN_CHANGE = "EVENT_COIN_CHANGE";
  static constexpr const char* EVENT_CASH_CHANGE = "EVENT_CASH_CHANGE";
  static constexpr const char* EVENT_TICKET_CHANGE = "EVENT_TICKET_CHANGE";
  static constexpr const char* EVENT_TICKET_RECOVER = "EVENT_TICKET_RECOVER";
  static constexpr const char* EVENT_BINGO = "EVENT_BINGO";
};
