// The user model: tickets and the game's small flags (coins and cash live in the SDK).
// The record UserData is stored as JSON under the key "UserModel". Depends on the framework's
// model registry.
#pragma once

#include "framework/registry/BaseModel.h"

// The persisted record, with the values of a new player. The coin, ticket and cash values of a
// new player are the system table's DefaultCoin, DefaultTicket and DefaultCash; the table is
// loaded before the controllers, and the economy's user model takes them from there.
struct UserData : Mox::ModelData {
  int coin = 0;                 // stored only; the live balance is the SDK user model's
  int ticket = 0;               // ticket count
  double cash = 0;              // stored only; the live balance is the SDK user model's
  int flybox = 0;               // fly box counter
  bool isTrackOrganic = false;  // the launch tracking event has been reported

  template <class R, class V>
  static void Fields(R& r, V& v) {
    v("coin", r.coin);
    v("ticket", r.ticket);
    v("cash", r.cash);
    v("flybox", r.flybox);
    v("isTrackOrganic", r.isTrackOrganic);
  }
};

class UserModel : public Mox::BaseModel<UserData> {
 public:
  UserModel();
};
