// The advertising model: whether this is the first launch, which arms the new-player
// interstitial shield once. The record AdData is stored as JSON under the key "AdModel".
// Depends on the framework's model registry.
#pragma once

#include "framework/registry/BaseModel.h"

// The persisted record, with the values of a new player.
struct AdData : Mox::ModelData {
  bool isFirst = true;  // the game has not been launched before

  template <class R, class V>
  static void Fields(R& r, V& v) {
    v("isFirst", r.isFirst);
  }
};

class AdModel : public Mox::BaseModel<AdData> {
 public:
  AdModel();

  // True until the first launch has armed the shield.
  bool isFirstInterstitial() const { return data->isFirst; }
  // Stores the flag at once (logged).
  void SetIsFirstInterstitial(bool value);
};
