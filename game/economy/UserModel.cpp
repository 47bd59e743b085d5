// The user model: new-player values, the SDK balance forwarding and relay, the ticket count.
#include "game/economy/UserModel.h"

#include "engine/core/Log.h"
#include "framework/events/EventManager.h"
#include "game/common/EventID.h"
#include "game/common/config/ConfigManager.h"
#include "sdk/core/MoxUserModel.h"

#include <cmath>
#include <limits>

// Fills a new player's record from the system table and serves the balances from two sources. Coin
// and cash are read from and written to the SDK's user model, whose change signals OnInit forwards
// to the game's event bus. Ticket, fly box count and tracking flag live in the record here, and
// their setters follow one path: change the field, save, and for tickets announce the new count.
UserData::UserData() {
  if (!ConfigManager::HasInstance() || !ConfigManager::Instance().IsInitialized()) {
    engine::Log::Warning("UserModel: the system table is not loaded; a new player starts from zero");
    return;
  }
  const SystemConfig& system = ConfigManager::Instance().systemConfig();
  coin = system.DefaultCoin.Value;
  ticket = system.DefaultTicket.Value;
  cash = engine::Money::Whole(system.DefaultCash.Value);
}

UserModel::UserModel() : BaseModel(Mox::ModelAttribute("UserModel")) {}

void UserModel::OnInit() {
  auto& sdkUser = Mox::SDK::MoxUserModel::Instance();
  // The payload is forwarded unrounded, so a listener can receive 2.5 while coin() reads 2.
  coinChange_ =
      sdkUser.coinChange.Connect([](double value) { Mox::EventManager::sendEvent(EventID::EVENT_COIN_CHANGE, value); });
  cashChange_ = sdkUser.cashChange.Connect(
      [](engine::Money value) { Mox::EventManager::sendEvent(EventID::EVENT_CASH_CHANGE, value); });
}

// ---------------------------------------------------------------------------------------------
// Balances held by the SDK
// ---------------------------------------------------------------------------------------------
int32_t UserModel::CoinToInt(double balance) {
  // This test must come first: comparisons with NaN are false, so it would pass both clamps and
  // reach the cast.
  if (std::isnan(balance)) return 0;
  // nearbyint rounds in the default mode, to nearest with halves to even; the clamp comes
  // before the cast, so a balance beyond the int range never reaches an undefined conversion.
  const double rounded = std::nearbyint(balance);
  constexpr double kMax = std::numeric_limits<int32_t>::max();
  constexpr double kMin = std::numeric_limits<int32_t>::min();
  // 2.5 becomes 2 and 3.5 becomes 4, while 3e9 stops here and returns 2147483647. Both int32
  // limits are exact as doubles, so the comparisons lose nothing.
  if (rounded >= kMax) return std::numeric_limits<int32_t>::max();
  if (rounded <= kMin) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(rounded);
}

int UserModel::coin() const { return CoinToInt(Mox::SDK::MoxUserModel::Instance().coin()); }

void UserModel::SetCoin(int value) {
  Mox::SDK::MoxUserModel::Instance().SetCoin(value);
  engine::Log::Debugf(">>金币数量>> {}", value);
}

engine::Money UserModel::cash() const { return Mox::SDK::MoxUserModel::Instance().cash(); }

void UserModel::SetCash(engine::Money value) { Mox::SDK::MoxUserModel::Instance().SetCash(value); }

// ---------------------------------------------------------------------------------------------
// The game's own values
// ---------------------------------------------------------------------------------------------
void UserModel::SetTicket(int value) {
  // Written before the event is sent because UserCtrl's listener ignores the payload and reads
  // ticket() back to decide on a recovery countdown.
  data->ticket = value;
  Save();
  Mox::EventManager::sendEvent(EventID::EVENT_TICKET_CHANGE, value);
}

void UserModel::SetFlybox(int value) {
  // Sends no event of its own, unlike SetTicket, so a display of this count has to read it again.
  data->flybox = value;
  Save();
}

void UserModel::SetIsTrackOrganic(bool value) {
  data->isTrackOrganic = value;
  Save();
}
