// Registers the economy's components under their class names for object templates: the
// currency widgets, the reward-flight service and its effect parts. The program calls it once
// at start-up, before any view template is instantiated. Depends on the engine's registry.
#pragma once

// Registers CurrencyCash, CurrencyCoin, CurrencyTicket, FlyItem, FlyEffectItem and ListenGold.
// Safe to call more than once.
void RegisterEconomyComponents();
