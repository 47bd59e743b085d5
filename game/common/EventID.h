// The game's events on the event bus: one key type per event, naming its payload type, with
// the event's name as its text. The constants of EventID are the keys senders and listeners
// use; the payload types the level sends are defined here too.
#pragma once

#include "engine/core/Money.h"
#include "framework/events/EventManager.h"
#include "game/common/BingoTypes.h"

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

// Payload of EVENT_RANDOM_BALL: the ball just drawn.
struct DrawnBall {
  int position = 0;  // 1 for the first ball of the level
  int32_t number = 0;
  AlphabetType type = AlphabetType::B;
  int ballsLeft = 0;  // balls still to draw after this one
};
// Payload of EVENT_BINGO: card position -> the new lines of that card.
using BingoLines = std::map<int, std::vector<BingoLine>>;
// Payload of EVENT_REFRESH_RANDOM_REWARD for a drop: per card, in card order, the cells changed,
// each named by its number (unique on its card; CardData::FindCell finds it). Numbers stay
// meaningful after the cards are rebuilt, where pointers into them would not.
using RewardDrop = std::vector<std::vector<int32_t>>;

struct EventID {
  // A ball has been drawn.
  struct RandomBall : Mox::EventKey<DrawnBall> {
    static constexpr const char* name = "EVENT_RANDOM_BALL";
  };
  // The share of the ball's time still to run (1 -> 0); none for a ball without time.
  struct BallCountdown : Mox::EventKey<std::optional<double>> {
    static constexpr const char* name = "EVENT_BALL_COUNTDOWN";
  };
  // The reward bar has moved: with the drop when random rewards have dropped onto the cards.
  struct RefreshRandomReward : Mox::EventKey<std::optional<RewardDrop>> {
    static constexpr const char* name = "EVENT_REFRESH_RANDOM_REWARD";
  };
  struct ObtainRandomReward : Mox::EventKey<> {
    static constexpr const char* name = "EVENT_OBTAIN_RANDOM_REWARD";
  };
  // The new balances.
  struct CoinChange : Mox::EventKey<double> {
    static constexpr const char* name = "EVENT_COIN_CHANGE";
  };
  struct CashChange : Mox::EventKey<engine::Money> {
    static constexpr const char* name = "EVENT_CASH_CHANGE";
  };
  struct TicketChange : Mox::EventKey<int> {
    static constexpr const char* name = "EVENT_TICKET_CHANGE";
  };
  // Seconds until the next ticket comes back (0 when it has).
  struct TicketRecover : Mox::EventKey<int> {
    static constexpr const char* name = "EVENT_TICKET_RECOVER";
  };
  // New lines to show.
  struct Bingo : Mox::EventKey<BingoLines> {
    static constexpr const char* name = "EVENT_BINGO";
  };

  static constexpr RandomBall EVENT_RANDOM_BALL{};
  static constexpr BallCountdown EVENT_BALL_COUNTDOWN{};
  static constexpr RefreshRandomReward EVENT_REFRESH_RANDOM_REWARD{};
  static constexpr ObtainRandomReward EVENT_OBTAIN_RANDOM_REWARD{};
  static constexpr CoinChange EVENT_COIN_CHANGE{};
  static constexpr CashChange EVENT_CASH_CHANGE{};
  static constexpr TicketChange EVENT_TICKET_CHANGE{};
  static constexpr TicketRecover EVENT_TICKET_RECOVER{};
  static constexpr Bingo EVENT_BINGO{};
};
