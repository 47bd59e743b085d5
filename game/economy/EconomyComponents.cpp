// The economy's template component names.
#include "game/economy/EconomyComponents.h"

#include "engine/templates/ComponentRegistry.h"
#include "game/economy/CurrencyCash.h"
#include "game/economy/CurrencyCoin.h"
#include "game/economy/CurrencyTicket.h"
#include "game/economy/FlyEffectItem.h"
#include "game/economy/FlyItem.h"
#include "game/economy/ListenGold.h"

// Binds six component classes to the names by which object templates ask for them, so each string
// must stay equal to the name the templates use, even if the C++ class is renamed.
void RegisterEconomyComponents() {
  auto& registry = engine::ComponentRegistry::Global();
  registry.Register<CurrencyCash>("CurrencyCash");
  registry.Register<CurrencyCoin>("CurrencyCoin");
  registry.Register<CurrencyTicket>("CurrencyTicket");
  registry.Register<FlyItem>("FlyItem");
  registry.Register<FlyEffectItem>("FlyEffectItem");
  registry.Register<ListenGold>("ListenGold");
}
