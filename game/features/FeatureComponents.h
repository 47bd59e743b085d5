// Registers the side features' components under their class names for object templates:
// MainView, PlayGame, ShopView, ShopItem, TurntableView, TurntableItem, SettingView, the sign-in, task and fly box views and
// their parts, with the
// economy's widgets they embed. The program calls it once at start-up, before any view
// template is instantiated. Depends on the engine's registry.
#pragma once

// Safe to call more than once.
void RegisterFeatureComponents();
