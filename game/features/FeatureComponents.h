// Registers the side features' components under their class names for object templates:
// MainView, PlayGame, ShopView, ShopItem, TurntableView, TurntableItem, SettingView, the sign-in,
// task, fly box, online box, lucky card and lucky slot views and their parts, the guide, with the
// economy's widgets they embed and the SDK entrance button (MoxEntrance, ButtonCustom) of the
// main view. The program calls it once at start-up, before any view
// template is instantiated. Depends on the engine's registry.
#pragma once

// Safe to call more than once.
void RegisterFeatureComponents();
