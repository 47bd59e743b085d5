// CalledBoard: the grid of a level's numbers, the drawn ones lit.
#include "game/bingo/CalledBoard.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/ChildLookup.h"
#include "engine/templates/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "framework/localisation/LanguageManager.h"
#include "game/common/config/CardConfig.h"

#include <fmt/format.h>

#include <algorithm>

namespace {
// Lays out a grid of numbered cells once and relights it as numbers are drawn. Open activates the
// object first, so that the handles found in Awake are ready, then builds the cells on its first
// call and refreshes the lighting on every call. Refresh keeps a sorted copy of the drawn numbers
// for IsLit to search and remembers the last one as the newest. Cells are held by number through
// handles, so one that has been destroyed is skipped.
constexpr engine::Color kLitInk{0.165f, 0.227f, 0.4f, 1};          // #2A3A66, on a ball
constexpr engine::Color kWaitingInk{0.165f, 0.227f, 0.4f, 0.35f};  // a number not drawn yet
constexpr const char* kBallSprite = "Atlas/LevelUI#Ic_balls_{}";
}  // namespace

void CalledBoard::Awake() {
  if (auto* o = engine::RequireChild(this, "Panel/Grid")) grid_ = o->GetHandle();
  if (auto* l = engine::RequireComponent<engine::Label>(this, "Panel/Count")) count_ = l->GetHandleAs<engine::Label>();
  engine::Handle<CalledBoard> self = GetHandleAs<CalledBoard>();
  for (const char* path : {"Panel/BtnClose", "Dim"})
    if (auto* b = engine::RequireComponent<engine::Button>(this, path))
      Listen(b->onClick, [self] {
        if (CalledBoard* board = self.Get()) board->Close();
      });
}

void CalledBoard::Build(const ColumnRanges& columns) {
  // Set before the early returns, so a failed build is not repeated by later Open calls.
  built_ = true;
  engine::SceneObject* grid = grid_.Get();
  if (!grid) return;
  const auto tmpl = engine::Templates::Load(kCellTemplate);
  if (!tmpl) {
    engine::Log::Errorf("CalledBoard: no cell template '{}'; the board stays empty", kCellTemplate);
    return;
  }
  // Starting at 1 keeps the division below valid even if every range is empty.
  int rows = 1;
  for (const auto& range : columns.columns) rows = std::max(rows, range.max - range.min + 1);
  const engine::Vec2 size = grid->Transform().sizeDelta;
  const float columnWidth = size.x / 5;
  // The longest column decides the height for all: 15 numbers in a grid 600 high give rows of 40
  // and a scale of 40 / 46, about 0.87.
  const float rowHeight = std::min(kCellHeight, size.y / static_cast<float>(rows));
  const float scale = rowHeight / kCellHeight;
  for (size_t c = 0; c < columns.columns.size(); ++c) {
    const auto& range = columns.columns[c];
    for (int number = range.min; number <= range.max; ++number) {
      // A number two columns could carry belongs to the first, as on the cards.
      if (cells_.count(number) || columns.Of(number) != static_cast<AlphabetType>(c)) continue;
      engine::SceneObject* cell = engine::Templates::Instantiate(*tmpl, grid);
      if (!cell) return;
      cell->SetName(fmt::format("N{}", number));
      // The row comes from the number, not from a count of cells made, so a number skipped above
      // leaves its row empty.
      const int row = number - range.min;
      // Positions are measured from the grid's middle: columns 0 to 4 lie -2 to +2 widths from it,
      // and row 0 lies half a row below the top edge.
      cell->Transform().anchoredPosition = {(static_cast<float>(c) - 2.f) * columnWidth,
                                            size.y / 2 - (static_cast<float>(row) + 0.5f) * rowHeight};
      cell->Transform().scale = {scale, scale};
      if (auto* image = cell->GetComponent<engine::Image>())
        image->SetSprite(fmt::format(kBallSprite, AlphabetName(static_cast<AlphabetType>(c))));
      if (auto* label = engine::RequireComponent<engine::Label>(cell, "Number")) label->SetText(std::to_string(number));
      cells_[number] = cell->GetHandle();
    }
  }
}

void CalledBoard::Open(const ColumnRanges& columns, const std::vector<int32_t>& drawn) {
  Owner()->SetActive(true);  // first time: Awake finds the parts
  if (!built_) Build(columns);
  Refresh(drawn);
}

void CalledBoard::Close() { Owner()->SetActive(false); }

bool CalledBoard::IsOpen() const { return Owner()->ActiveInHierarchy(); }

void CalledBoard::Refresh(const std::vector<int32_t>& drawn) {
  // Only the copy is sorted, for the binary search; `drawn` stays in draw order, because its last
  // element is the newest ball.
  lit_.assign(drawn.begin(), drawn.end());
  std::sort(lit_.begin(), lit_.end());
  newest_ = drawn.empty() ? 0 : drawn.back();
  for (const auto& [number, handle] : cells_) {
    engine::SceneObject* cell = handle.Get();
    if (!cell) continue;
    const bool lit = IsLit(number);
    // Only the image component is switched off, so the cell stays active and its number remains
    // readable in the waiting ink.
    if (auto* image = cell->GetComponent<engine::Image>()) image->SetEnabled(lit);
    // Testing `lit` as well keeps the ring off when nothing is drawn and newest_ is 0.
    if (engine::SceneObject* ring = cell->Find("Ring")) ring->SetActive(lit && number == newest_);
    if (engine::SceneObject* n = cell->Find("Number"))
      if (auto* label = n->GetComponent<engine::Label>()) label->SetColor(lit ? kLitInk : kWaitingInk);
  }
  if (auto* count = count_.Get())
    count->SetText(Mox::LanguageManager::Instance().GetFormatText(kCountText, {static_cast<int>(drawn.size())}));
}

engine::SceneObject* CalledBoard::CellOf(int number) const {
  auto it = cells_.find(number);
  return it == cells_.end() ? nullptr : it->second.Get();
}

bool CalledBoard::IsLit(int number) const { return std::binary_search(lit_.begin(), lit_.end(), number); }
