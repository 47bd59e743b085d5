// The card panel of the level view and its parts: `Cell` (one number of a card: number label,
// marked star, won-line sign, reward icon, hint animation, and with the colour-blind-safe marks
// setting a ring of corner brackets on a drawn cell waiting for a tap and a tick on a marked
// one), `CardPanel` (the 25 cells of one
// card, tap handling and the bingo animation), and `Ball` (one drawn ball). Each is a component
// on its own object template (UI/Level/Cell, UI/Level/Card, UI/Level/Ball); cells are named
// "Cell_<number>" so scripts can tap a number by path.
// Depends on CardData, LevelCtrl, the sound facade, the SDK's audit switch and the engine's
// templates, tweens, animator and armature.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "game/bingo/CardData.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {
class Animator;
class Armature;
class Image;
class Label;
}  // namespace engine

class LevelCtrl;

// ---------------------------------------------------------------------------------------------
// Cell
// ---------------------------------------------------------------------------------------------
class Cell : public engine::Component {
 public:
  static constexpr const char* kLightState = "light";
  static constexpr const char* kEmptyState = "empty";
  static constexpr const char* kStarTemplate = "Stencils/Common/startEffect";
  static constexpr float kFinishPopSeconds = 0.25f;

  // Redraws the cell from its data (shared with the level model).
  void RefreshCell(CellData* cellData);
  // The hint: this cell's number was drawn and waits for a tap (the light, and the ring with
  // the colour-blind-safe marks on).
  void ShowTips();
  void StopTips();
  // The hint is showing.
  bool IsTipShown() const { return tipShown_; }
  // The cell joins a won line: sign, star burst, pop and sound; `callback` when the pop ends.
  void PlayFinsh(std::function<void()> callback);

  CellData* data() const { return data_; }
  // The sprite of a cell reward ("" for none).
  static const char* RewardSprite(CellRewardType type, bool auditMode);

 protected:
  void Awake() override;

 private:
  // Parts are found on first use too: a part made inside a view's own wake-up is used before
  // its own Awake has run.
  void FindParts();
  bool partsFound_ = false;
  engine::Handle<engine::SceneObject> star_;
  engine::Handle<engine::SceneObject> finsh_;
  engine::Handle<engine::SceneObject> ring_;
  engine::Handle<engine::SceneObject> check_;
  bool tipShown_ = false;
  engine::Handle<engine::Label> lblSerial_;
  engine::Handle<engine::Image> reward_;
  engine::Handle<engine::Animator> animator_;
  CellData* data_ = nullptr;
};

// ---------------------------------------------------------------------------------------------
// CardPanel
// ---------------------------------------------------------------------------------------------
class CardPanel : public engine::Component {
 public:
  static constexpr const char* kCellTemplate = "UI/Level/Cell";
  static constexpr const char* kOpenAnimation = "open";
  static constexpr const char* kIdleAnimation = "idle";
  static constexpr float kLineSeconds = 1.25f;  // between the lines of one bingo
  static constexpr float kCellSeconds = 0.15f;  // between the cells of one line
  static constexpr float kIdleHoldSeconds = 1.0f;

  // Builds the 25 cells of `card` (row by row, five columns).
  void InitCard(CardData* card);
  // Lights the cell of the current ball on an unfinished card.
  void CheckTips(int number);
  // Plays the new lines one after the other, then the bingo animation; `callback` runs once
  // when every cell of every line has been lit. Calls may overlap (two bingos reaching one
  // card in one frame, or one while the banner of another plays): each call's lines light up
  // in full, the banner plays once all lit lines are done, and each call is answered by one
  // LevelCtrl::BingoAnimtionFinsh when the banner that showed its lines ends.
  void playBindo(const std::vector<BingoLine>& lines, std::function<void()> callback);
  // A tap on a cell.
  void OnCellClick(engine::SceneObject* go, Cell* cell);

  CardData* data() const { return data_; }
  // Lines are lighting up or the bingo animation plays.
  bool IsPlayingBingo() const { return pendingCells_ > 0 || bingoPlaying_; }
  Cell* FindCell(int number) const;
  const std::map<int, engine::Handle<Cell>>& cells() const { return cells_; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void FindParts();
  bool partsFound_ = false;
  // Starts the banner when every requested cell is lit and none plays.
  void CheckLinesDone();
  void PlayBingoAnimation();
  void OnBingoAnimationComplete();

  engine::Handle<engine::SceneObject> container_;
  engine::Handle<engine::SceneObject> mask_;
  engine::Handle<engine::Armature> armature_;
  CardData* data_ = nullptr;
  std::map<int, engine::Handle<Cell>> cells_;
  engine::Connection cardAnimationDelegate_;
  int levelSerial_ = -1;                           // the level these cells belong to
  int pendingCells_ = 0;                           // requested cells not yet lit
  std::vector<std::function<void()>> litWaiting_;  // callbacks of the requests the next banner shows
  int requestsWaiting_ = 0;                        // requests the next banner shows
  int requestsShown_ = 0;                          // requests the banner under way shows
  bool bingoPlaying_ = false;
};

// ---------------------------------------------------------------------------------------------
// Ball
// ---------------------------------------------------------------------------------------------
class Ball : public engine::Component {
 public:
  // Number label and the column's ball sprite ("Atlas/LevelUI#Ic_balls_B" ...).
  void InitBall(AlphabetType type, int number);
  int number() const { return number_; }

 protected:
  void Awake() override;

 private:
  // Parts are found on first use too: a part made inside a view's own wake-up is used before
  // its own Awake has run.
  void FindParts();
  bool partsFound_ = false;
  engine::Handle<engine::Image> icon_;
  engine::Handle<engine::Label> lblNumber_;
  int number_ = 0;
};
