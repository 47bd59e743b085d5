// The simulated player's scratch cards: every card won in a level is scratched right after it
// with the SDK's own prize rules (MoxScratchCardModel on the shipped table), a rewarded video
// watched whenever free scratches run out (by a player who watches videos at all; the others
// leave those cards), and the day's limit applying to a simulated day of
// `levelsPerDay` levels (or to the days a player over days is told of); cards over the day's
// limit wait for the next day. It tallies the
// cards scratched, the videos watched and the coins and cash the cards paid. Depends on the
// scratch-card table and model and the engine log.
#pragma once

#include "scratch/MoxScratchCardModel.h"

#include <cstdint>
#include <optional>

struct ScratchTally {
  int64_t scratched = 0;
  int64_t videos = 0;
  double coins = 0;
  engine::Money cash;
};

class SimScratch {
 public:
  // Loads the table when needed and starts the player's record with no cards.
  // levelsPerDay 0: the days are told by NewDay().
  // `watches`: the player watches videos at all (one who never does leaves the cards that
  // need a video unscratched).
  SimScratch(int levelsPerDay, bool watches);
  // A new day: the day's scratch counts start again.
  void NewDay();
  bool Ready() const { return ready_; }
  // After a level: `won` new cards, scratched as far as the day allows.
  void AfterLevel(int won);
  const ScratchTally& tally() const { return tally_; }

 private:
  int levelsPerDay_;
  bool watches_;
  int levelsToday_ = 0;
  bool ready_ = false;
  ScratchTally tally_;
  // The throwaway player's record is written once, when the player leaves, not at every card.
  std::optional<Mox::SDK::MoxScratchCardModel::SaveBatch> saves_;
};
