// CardCountChoice: the card-count chooser shared by the main view and the stand-alone PlayGame
// panel: three toggles (1, 2 or 4 cards, index = LevelMode), the animated cards that follow the
// choice ("1_idle" .. "4_idle" and the transitions "1to2" .. "4to2"), with at most one
// "complete" listener on the armature at any time. The toggles' texts follow a change of
// language. Depends on LanguageManager, SoundManager
// and the engine's armature, image, label and outline.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Signal.h"
#include "engine/scene/Handle.h"
#include "engine/scene/SceneObject.h"
#include "game/common/BingoTypes.h"

#include <array>
#include <functional>
#include <string>

namespace engine {
class Armature;
class PropertyReader;
}  // namespace engine

// Sprites and colours of the card-count choices.
struct ToggleInfo {
  std::string spSelect;  // sprite of the chosen toggle
  std::string spNormal;  // sprite of the others
  engine::Color colorSelect = engine::Color::White();
  engine::Color colorNormal = engine::Color::White();
};

class CardCountChoice {
 public:
  static constexpr const char* kChoiceTextId = "10003";
  static constexpr const char* kClickSound = "Audio/Sound/click";

  // ---- setup --------------------------------------------------------------------------------
  // Reads "spSelect", "spNormal", "colorSelect", "colorNormal".
  void ReadProperties(engine::PropertyReader& props);
  // Finds toggles "<togglesPath>/Toggle0..2" and the armature under `owner`; each toggle's
  // button calls `onToggle(index)`; a change of language redraws them.
  void Bind(engine::SceneObject* owner, const std::string& togglesPath, const std::string& armaturePath,
            const std::function<void(int)>& onToggle);

  // ---- the choice ---------------------------------------------------------------------------
  // Redraws the three toggles from `mode`.
  void RefreshCheck();
  // Loops the idle animation of the chosen count.
  void PlayCardIdle();
  // Changes the count: false (nothing happens) when `index` is already chosen or invalid.
  bool OnChangeCheck(int index);
  // The armature's "complete" listener: drops itself and starts the new idle animation.
  void OnAnimationEventHandler(const std::string& type);

  LevelMode mode = LevelMode::CardByTow;
  std::array<int, 3> cardCount{1, 2, 4};
  ToggleInfo toggleInfo;
  bool HasAnimationListener() const { return cardAnimationDelegate.Connected(); }
  int CardsOf(LevelMode m) const { return cardCount[static_cast<size_t>(ToInt(m))]; }

 private:
  std::array<engine::Handle<engine::SceneObject>, 3> toggles;
  engine::Handle<engine::Armature> armature;
  engine::Connection cardAnimationDelegate;  // the armature's "complete" listener, while one runs
  engine::Connection languageChanged_;
  engine::ScopedConnections toggleClicks_;
  std::shared_ptr<char> life_ = std::make_shared<char>();
};
