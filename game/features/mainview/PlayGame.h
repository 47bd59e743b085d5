// PlayGame: a stand-alone card-count chooser with an immediate start, for a view template that
// wants one (no code of the game opens it by itself). The same toggles and animated cards as the
// main view; its start button pays the tickets and starts the level at once, without the
// ticket widget's animation, and does nothing while a level view is open. Template properties:
// those of the choice ("spSelect", ...), "choice" (parent of Toggle0..2, default "Choice"),
// "cards" (the armature, default "Cards"), "button" (the start button, default "BtnPlay").
// Depends on CardCountChoice, UIManager, UserCtrl, LevelCtrl and NativePlatform.
#pragma once

#include "engine/scene/Component.h"
#include "game/features/mainview/CardCountChoice.h"

#include <string>

class PlayGame : public engine::Component {
 public:
  void RefreshCheck() { choice_.RefreshCheck(); }
  void PlayCardIdle() { choice_.PlayCardIdle(); }
  void OnChangeCheck(int index) { (void)choice_.OnChangeCheck(index); }
  // The start button.
  void OnPlayGameCallback();

  LevelMode mode() const { return choice_.mode; }

  void ReadProperties(engine::PropertyReader& props) override;

 protected:
  void Awake() override;
  void Start() override;

 private:
  CardCountChoice choice_;
  std::string choicePath_ = "Choice";
  std::string cardsPath_ = "Cards";
  std::string buttonPath_ = "BtnPlay";
};
