// The currencies of the player's economy: the kinds a reward flight carries to its counter and
// the reward kinds that the side features' tables name. Their integer values are stable: the
// tables store them. Depends on nothing.
#pragma once

#include <cstdint>

// What a reward flight carries (and to which counter it flies).
enum class CurrencyType : int32_t { Cash = 0, Coin = 1, Ticket = 2, ScratchCard = 3 };

// Reward kinds of the side features' tables (settlement, lucky card, slot, sign-in, tasks, ...).
enum class RewardType : int32_t { Coin = 1, Cash = 2, Ticket = 3 };

constexpr int32_t ToInt(CurrencyType v) { return static_cast<int32_t>(v); }
constexpr int32_t ToInt(RewardType v) { return static_cast<int32_t>(v); }
