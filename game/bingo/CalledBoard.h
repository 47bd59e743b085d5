// CalledBoard: the called-numbers board of a level, a panel of the level view opened from the
// ball row. It lays out every number the card table's columns can carry, one column per
// letter B-I-N-G-O, and lights the numbers drawn this level (the newest with a ring), with a
// count of the balls called. It pauses nothing: the draw goes on under it, and a ball drawn
// while it shows lights at once. Closed by its close button, a tap beside the panel, or the
// Back key. Template type name "CalledBoard" on the board's object, whose children are "Dim"
// (a button over the screen), "Panel/Count" (label), "Panel/Grid" (the cells' rect) and
// "Panel/BtnClose" (button); the cells come from the template kCellTemplate (an image, with
// the children "Ring" and "Number"), named "N<number>" under the grid.
// Depends on LevelModel, the card table, the language facade and the engine's templates.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

#include <cstdint>
#include <map>
#include <vector>

namespace engine {
class Label;
}
struct ColumnRanges;

class CalledBoard : public engine::Component {
 public:
  static constexpr const char* kCellTemplate = "UI/Level/CalledCell";
  // "{0} balls called", {0} = the balls drawn so far.
  static constexpr const char* kCountText = "12501";
  // Tallest a cell is drawn; a table with longer columns gets smaller cells.
  static constexpr float kCellHeight = 46;

  // Builds the cells for the columns (once per level view), shows the board and lights `drawn`.
  void Open(const ColumnRanges& columns, const std::vector<int32_t>& drawn);
  void Close();
  bool IsOpen() const;
  // Lights the numbers drawn so far, in draw order (the last is the newest); the count with them.
  void Refresh(const std::vector<int32_t>& drawn);

  // ---- state (read by tests and scripts) ----------------------------------------------------
  engine::SceneObject* CellOf(int number) const;
  bool IsLit(int number) const;
  int Newest() const { return newest_; }

 protected:
  void Awake() override;

 private:
  void Build(const ColumnRanges& columns);

  engine::Handle<engine::SceneObject> grid_;
  engine::Handle<engine::Label> count_;
  std::map<int, engine::Handle<engine::SceneObject>> cells_;
  std::vector<int32_t> lit_;
  int newest_ = 0;
  bool built_ = false;
};
