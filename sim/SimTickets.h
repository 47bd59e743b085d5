// The simulated player's tickets over days: the balance, the game's ticket recovery (one ticket
// every `interval` seconds of play while the count is below the cap; the countdown runs only
// while the game runs, starts again in full at each launch, and a countdown that has begun
// always ends with +1, even if the count reached the cap meanwhile), and the shop when a level
// costs more than the player holds: the video offer as often as the player watches videos,
// else, for a player who buys, the first coin offer of the table that the coins pay for, then
// the first such cash offer. Depends on the shop's table.
#pragma once

#include "engine/core/Money.h"
#include "game/common/config/ShopConfig.h"

#include <cstdint>
#include <vector>

class SimTickets {
 public:
  SimTickets(int start, int interval, int cap) : count_(start), interval_(interval), cap_(cap) {}

  int count() const { return count_; }
  int64_t recovered() const { return recovered_; }
  void Add(int64_t n) { count_ += static_cast<int>(n); }
  void Spend(int n) { count_ -= n; }

  // The game starts: a fresh countdown when below the cap.
  void StartSession() { elapsed_ = 0; }
  // `seconds` of play pass.
  void Run(double seconds);

 private:
  int count_;
  int interval_;
  int cap_;
  double elapsed_ = 0;  // into the running countdown
  int64_t recovered_ = 0;
};

// What one visit of the shop bought.
struct ShopPurchase {
  const ShopConfig::ShopItemStruct* offer = nullptr;  // none: nothing bought
  bool video = false;
};
// The offer a short player takes. `watchesVideo`: this time the player would watch a video.
ShopPurchase ChooseShopOffer(const std::vector<ShopConfig::ShopItemStruct>& offers, double coins, engine::Money cash,
                             bool watchesVideo, bool buys);
