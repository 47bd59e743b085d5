// The level model: the player's persisted level counters (and, in play, the running level).
// The record LevelData is stored as JSON under the key "LevelModel". Depends on the framework's
// model registry.
#pragma once

#include "framework/registry/BaseModel.h"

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
};

class LevelModel : public Mox::BaseModel<LevelData> {
 public:
  LevelModel();
};
