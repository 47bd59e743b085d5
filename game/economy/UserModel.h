// The user model: the player's tickets and the game's two small flags, with the coin and cash
// balances forwarded to the SDK's user model (which holds the master balances for the whole
// application). Coins read as whole numbers; every SDK balance change is relayed as the game
// events "EVENT_COIN_CHANGE" (payload: the new balance as a double) / "EVENT_CASH_CHANGE" (payload:
// the new balance as engine::Money), and
// every ticket write sends "EVENT_TICKET_CHANGE" (payload: the new count as an int).
// The record UserData is stored as JSON under the key "UserModel". Depends on the framework's
// model registry and event bus, the system table (new-player values) and the SDK user model.
#pragma once

#include "engine/core/MoneyJson.h"
#include "framework/registry/BaseModel.h"
#include "sdk/infra/MoxSignal.h"

#include <cstdint>

// The persisted record. A new player's coin, ticket and cash values are the system table's
// DefaultCoin, DefaultTicket and DefaultCash (the tables are loaded before the controllers).
struct UserData : Mox::ModelData {
  UserData();

  int coin = 0;                 // stored only; the live balance is the SDK user model's
  int ticket = 0;               // ticket count
  engine::Money cash;           // stored only; the live balance is the SDK user model's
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

  // Balances and counts below 0 or beyond any play start again from 0.
  void CheckRanges(Mox::JsonReadIssues& issues) {
    constexpr int kMax = 1'000'000'000;
    Mox::KeepInRange(coin, 0, kMax, 0, "coin", issues);
    Mox::KeepInRange(ticket, 0, kMax, 0, "ticket", issues);
    Mox::KeepInRange(cash, engine::Money(), engine::Money::Whole(1'000'000'000), engine::Money(), "cash", issues);
    Mox::KeepInRange(flybox, 0, kMax, 0, "flybox", issues);
  }
};

class UserModel : public Mox::BaseModel<UserData> {
 public:
  UserModel();

  // ---- balances held by the SDK ---------------------------------------------------------------
  // The SDK coin balance rounded to the nearest whole number (halves to the even neighbour),
  // clamped to the int range; a value that is not a number reads as 0.
  int coin() const;
  // Sets the SDK coin balance (saved there; its change notification relays the game event).
  void SetCoin(int value);
  engine::Money cash() const;
  void SetCash(engine::Money value);

  // ---- the game's own values (each write saves the record at once) ----------------------------
  int ticket() const { return data->ticket; }
  // Saves, then sends "EVENT_TICKET_CHANGE" with the new count.
  void SetTicket(int value);
  int flybox() const { return data->flybox; }
  void SetFlybox(int value);
  bool isTrackOrganic() const { return data->isTrackOrganic; }
  void SetIsTrackOrganic(bool value);

  // The conversion used by coin(): round half to even, clamp to the int range, NaN to 0.
  static int32_t CoinToInt(double balance);

 protected:
  // Relays the SDK balance notifications as game events.
  void OnInit() override;

 private:
  Mox::SDK::MoxSignal<double>::Connection coinChange_;
  Mox::SDK::MoxSignal<engine::Money>::Connection cashChange_;
};
