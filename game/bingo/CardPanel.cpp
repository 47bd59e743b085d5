// The card panel, its cells and the balls of the level view.
#include "game/bingo/CardPanel.h"

#include "engine/anim/Animator.h"
#include "engine/anim/Armature.h"
#include "engine/core/Log.h"
#include "engine/templates/ChildLookup.h"
#include "engine/templates/Templates.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "framework/audio/SoundManager.h"
#include "framework/registry/Ctrls.h"
#include "game/bingo/LevelCtrl.h"
#include "game/features/settings/SettingsCtrl.h"

#include <fmt/format.h>

#include <memory>
#include <utility>

namespace {
// Draws one card, passes clicks on its cells to the level controller and plays the show for won
// lines; the ball display is here too. InitCard makes one Cell per card position and files it by
// number. playBindo lights the won cells on timers, and once none is pending CheckLinesDone runs
// the callbacks and starts the banner. The banner's end answers the controller and looks for
// requests that arrived meanwhile. Callbacks that fire late go through handles, so they find a
// destroyed panel as null.
constexpr const char* kAddSound = "Audio/Sound/add";
constexpr const char* kBingoSound = "Audio/Sound/Bingo";

LevelCtrl* Ctrl() { return Mox::Ctrls::Get<LevelCtrl>(); }
}  // namespace

// ---------------------------------------------------------------------------------------------
// Cell
// ---------------------------------------------------------------------------------------------
void Cell::Awake() { FindParts(); }

// Called from Awake and from the methods that need the parts, so either may come first. The flag
// is set at once, so a missing part is not searched for again.
void Cell::FindParts() {
  if (partsFound_) return;
  partsFound_ = true;
  if (auto* o = engine::RequireChild(this, "Star")) star_ = o->GetHandle();
  if (auto* o = engine::RequireChild(this, "Finish")) finsh_ = o->GetHandle();
  if (auto* o = engine::RequireChild(this, "Ring")) ring_ = o->GetHandle();
  if (auto* o = engine::RequireChild(this, "Check")) check_ = o->GetHandle();
  if (auto* l = engine::RequireComponent<engine::Label>(this, "Number")) lblSerial_ = l->GetHandleAs<engine::Label>();
  if (auto* i = engine::RequireComponent<engine::Image>(this, "Reward")) reward_ = i->GetHandleAs<engine::Image>();
  if (auto* a = Owner()->GetComponent<engine::Animator>()) animator_ = a->GetHandleAs<engine::Animator>();
}

const char* Cell::RewardSprite(CellRewardType type, bool auditMode) {
  switch (type) {
    case CellRewardType::Coin:
      return "Atlas/LevelUI#Ic_card_coin";
    case CellRewardType::Cash:
      return auditMode ? "Atlas/LevelUI#Ic_card_diamond" : "Atlas/LevelUI#Ic_card_cash";
    case CellRewardType::ScratchCard:
      return "Atlas/LevelUI#Ic_card_wincard";
    case CellRewardType::None:
      break;
  }
  return "";
}

void Cell::RefreshCell(CellData* cellData) {
  FindParts();
  // Keeps a pointer into the card, not a copy, so the card must outlive the cell's use of it. With
  // null the visuals stay as they were.
  data_ = cellData;
  if (!data_) return;
  const bool normal = data_->state == CellState::Normal;
  if (auto* s = star_.Get()) s->SetActive(data_->state == CellState::Star);
  if (auto* f = finsh_.Get()) f->SetActive(data_->state == CellState::Finish);
  if (auto* c = check_.Get()) c->SetActive(data_->state == CellState::Star && SettingsCtrl::ClearMarks());
  // A refresh keeps the ring only if a tip was shown, the cell is still unmarked and the setting
  // is on.
  if (auto* r = ring_.Get()) r->SetActive(normal && tipShown_ && SettingsCtrl::ClearMarks());
  if (auto* l = lblSerial_.Get()) {
    l->Owner()->SetActive(normal);
    l->SetText(fmt::format("{}", data_->number));
  }
  if (auto* r = reward_.Get()) {
    const bool show = normal && data_->rewardType != CellRewardType::None;
    r->Owner()->SetActive(show);
    if (show) {
      LevelCtrl* ctrl = Ctrl();
      r->sprite = RewardSprite(data_->rewardType, ctrl && ctrl->IsAuditMode());
      r->SetNativeSize();
    }
  }
}

void Cell::ShowTips() {
  FindParts();
  // Remembered even when the setting hides the ring, so that a later RefreshCell can show it once
  // the setting is on.
  tipShown_ = true;
  if (auto* a = animator_.Get()) a->Play(kLightState);
  if (auto* r = ring_.Get()) r->SetActive(SettingsCtrl::ClearMarks());
}

void Cell::StopTips() {
  FindParts();
  tipShown_ = false;
  if (auto* a = animator_.Get()) a->Play(kEmptyState);
  if (auto* r = ring_.Get()) r->SetActive(false);
}

// The callback has to run once on every path, because playBindo counts this cell as pending until
// it does.
void Cell::PlayFinsh(std::function<void()> callback) {
  engine::SceneObject* finish = finsh_.Get();
  if (auto* s = star_.Get()) s->SetActive(false);
  if (auto* c = check_.Get()) c->SetActive(false);
  if (auto* r = ring_.Get()) r->SetActive(false);
  if (!finish) {
    if (callback) callback();
    return;
  }
  finish->SetActive(true);
  if (engine::SceneObject* burst = engine::Templates::Instantiate(kStarTemplate, Owner())) {
    burst->Transform().scale = {1, 1};
    burst->Transform().anchoredPosition = {0, 0};
  }
  // A pop still under way (the cell lies in two lines lit at once) ends at its full size and
  // reports its cell before this one starts: a paused pop would never report.
  engine::Tween::KillTweensOf(finish, true);
  // Read after the kill above: in the middle of a pop this would be a partial size, such as 0.4,
  // and the new pop would end there.
  const engine::Vec2 scale = finish->Transform().scale;
  finish->Transform().scale = {0, 0};
  // The tween's end (or its target's death with the view) counts the cell as done, once.
  auto done = std::make_shared<std::function<void()>>(std::move(callback));
  engine::Tween::Scale(finish, scale, kFinishPopSeconds).OnKill([done] {
    // The holder is emptied before the call, so the callback cannot run a second time.
    if (*done) std::exchange(*done, nullptr)();
  });
  Mox::SoundManager::Instance().PlaySound(kAddSound);
}

// ---------------------------------------------------------------------------------------------
// CardPanel
// ---------------------------------------------------------------------------------------------
void CardPanel::Awake() { FindParts(); }

void CardPanel::FindParts() {
  if (partsFound_) return;
  partsFound_ = true;
  if (auto* o = engine::RequireChild(this, "Grid")) container_ = o->GetHandle();
  if (auto* o = engine::RequireChild(this, "Mask")) {
    mask_ = o->GetHandle();
    o->SetActive(false);
  }
  if (auto* a = engine::RequireComponent<engine::Armature>(this, "Mask/Banner"))
    armature_ = a->GetHandleAs<engine::Armature>();
}

void CardPanel::OnDestroy() { cardAnimationDelegate_.Reset(); }

void CardPanel::InitCard(CardData* card) {
  FindParts();
  data_ = card;
  // Remembered so that a banner ending after the level has changed does not answer for the new
  // one.
  if (LevelCtrl* ctrl = Ctrl()) levelSerial_ = ctrl->model().levelSerial();
  engine::SceneObject* grid = container_.Get();
  if (!card || !grid) return;
  const auto tmpl = engine::Templates::Load(kCellTemplate);
  if (!tmpl) return;
  engine::Handle<CardPanel> self = GetHandleAs<CardPanel>();
  // Five columns over the grid's rect, filled row by row from the top left.
  const engine::Vec2 size = grid->Transform().sizeDelta;
  const float pitchX = size.x / CardData::kColumns, pitchY = size.y / CardData::kRows;
  for (int row = 0; row < CardData::kRows; ++row) {
    for (int column = 0; column < CardData::kColumns; ++column) {
      engine::SceneObject* go = engine::Templates::Instantiate(*tmpl, grid);
      if (!go) return;
      CellData& cellData = card->Cell(column, row);
      go->SetName(fmt::format("Cell_{}", cellData.number));
      go->Transform().scale = {1, 1};
      // Cells are centred in their slots: a grid 500 wide has a pitch of 100 and column centres at
      // -200, -100, 0, 100 and 200.
      go->Transform().anchoredPosition = {-size.x / 2 + pitchX * (static_cast<float>(column) + 0.5f),
                                          size.y / 2 - pitchY * (static_cast<float>(row) + 0.5f)};
      Cell* cell = go->GetComponent<Cell>();
      if (!cell) {
        engine::Log::Errorf("CardPanel: the cell template '{}' has no Cell", kCellTemplate);
        go->Destroy();
        return;
      }
      cell->RefreshCell(&cellData);
      engine::Handle<engine::SceneObject> goRef = go->GetHandle();
      engine::Handle<Cell> cellRef = cell->GetHandleAs<Cell>();
      if (auto* button = go->GetComponent<engine::Button>()) {
        // The click handler holds handles instead of pointers, since panel, object or cell may be
        // gone when it runs; OnCellClick checks the last two for null.
        cell->Listen(button->onClick, [self, goRef, cellRef] {
          if (auto* p = self.Get()) p->OnCellClick(goRef.Get(), cellRef.Get());
        });
      }
      // Filed by number because drawn balls and won lines both name cells that way.
      cells_[cellData.number] = cellRef;
    }
  }
}

Cell* CardPanel::FindCell(int number) const {
  auto it = cells_.find(number);
  return it == cells_.end() ? nullptr : it->second.Get();
}

void CardPanel::CheckTips(int number) {
  // A finished card gives no more tips, and below, numbers that are absent or already marked are
  // ignored.
  if (!data_ || data_->IsFinsh()) return;
  if (Cell* cell = FindCell(number); cell && cell->data() && !cell->data()->IsMarked()) cell->ShowTips();
}

void CardPanel::OnCellClick(engine::SceneObject* go, Cell* cell) {
  LevelCtrl* ctrl = Ctrl();
  if (!ctrl || ctrl->isPause || !go || !cell || !cell->data() || !data_) return;
  if (cell->data()->state != CellState::Normal) return;
  // The controller decides whether the click counts. Null means it was refused, and the cell then
  // keeps its look and its tip.
  CellData* marked = ctrl->IsMatchs(Owner()->GetHandle(), go->GetHandle(), data_->serial, *cell->data());
  if (!marked) return;
  Mox::SoundManager::Instance().PlaySound(kAddSound);
  cell->StopTips();
  cell->RefreshCell(marked);
}

void CardPanel::playBindo(const std::vector<BingoLine>& lines, std::function<void()> callback) {
  // Every listed cell reports once; when none is left to light, the banner shows every request
  // lit so far.
  ++requestsWaiting_;
  litWaiting_.push_back(std::move(callback));
  engine::Handle<CardPanel> self = GetHandleAs<CardPanel>();
  auto onCellDone = [self] {
    CardPanel* p = self.Get();
    if (!p) return;
    --p->pendingCells_;
    p->CheckLinesDone();
  };
  for (size_t i = 0; i < lines.size(); ++i) {
    for (size_t k = 0; k < lines[i].size(); ++k) {
      const int number = lines[i][k];
      if (!FindCell(number))
        engine::Log::Errorf("CardPanel: card {} has no cell {} of a won line", data_ ? data_->serial : -1, number);
      // Lines start kLineSeconds apart and their cells kCellSeconds apart: the fourth cell of the
      // second line waits kLineSeconds + 3 * kCellSeconds.
      const float delay = static_cast<float>(i) * kLineSeconds + static_cast<float>(k) * kCellSeconds;
      // Counted when scheduled, not when the timer fires, so the count cannot reach zero while
      // later cells still wait.
      ++pendingCells_;
      engine::Tween::DelayedCall(delay, [self, number, onCellDone] {
        CardPanel* p = self.Get();
        if (!p) return;
        if (Cell* cell = p->FindCell(number)) {
          // The state changes only when the cell's turn comes. IsMarked holds for Finish as well,
          // so line detection is unaffected.
          if (cell->data()) cell->data()->state = CellState::Finish;
          cell->PlayFinsh(onCellDone);
        } else {
          // A missing cell still reports, otherwise the count would never reach zero and the
          // banner would not start.
          onCellDone();
        }
      }).SetLink(Owner());
    }
  }
  // With no cells to light nothing will report back, so this call starts the banner.
  CheckLinesDone();
}

void CardPanel::CheckLinesDone() {
  if (pendingCells_ > 0 || bingoPlaying_ || requestsWaiting_ == 0) return;
  // Requests move from waiting to shown, so those arriving during the banner are counted apart.
  // Two requests lit together get one banner and two answers.
  requestsShown_ = requestsWaiting_;
  requestsWaiting_ = 0;
  std::vector<std::function<void()>> callbacks = std::move(litWaiting_);
  litWaiting_.clear();
  // Set before the callbacks run, because one of them may call playBindo again; that request then
  // waits for the next banner.
  bingoPlaying_ = true;
  engine::Handle<CardPanel> self = GetHandleAs<CardPanel>();
  for (auto& cb : callbacks)
    if (cb) cb();
  // A callback may have destroyed the panel, so the handle is asked before any member is touched.
  if (self.Get()) PlayBingoAnimation();
}

void CardPanel::PlayBingoAnimation() {
  if (auto* m = mask_.Get()) m->SetActive(true);
  Mox::SoundManager::Instance().PlaySound(kBingoSound);
  engine::Armature* armature = armature_.Get();
  if (!armature) {
    // Without an armature no completion event will come, so the end is reported at once and the
    // controller still gets its answers.
    OnBingoAnimationComplete();
    return;
  }
  engine::Handle<CardPanel> self = GetHandleAs<CardPanel>();
  cardAnimationDelegate_ =
      armature->AddEventListener(engine::Armature::kComplete, [self](const std::string&, const auto&) {
        CardPanel* p = self.Get();
        if (!p) return;
        if (auto* a = p->armature_.Get()) {
          // The listener is dropped before the idle animation starts, so that a completion of that
          // one does not end the banner again.
          p->cardAnimationDelegate_.Reset();
          a->Play(kIdleAnimation);
        }
        engine::Tween::DelayedCall(kIdleHoldSeconds, [self] {
          if (CardPanel* q = self.Get()) q->OnBingoAnimationComplete();
        }).SetLink(p->Owner());
      });
  // Played once, and only after the listener is in place, so its completion cannot be missed.
  armature->Play(kOpenAnimation, 1);
}

void CardPanel::OnBingoAnimationComplete() {
  // Cleared first, since CheckLinesDone at the end refuses to start a banner while it is set.
  bingoPlaying_ = false;
  const bool more = requestsWaiting_ > 0;
  if (data_ && data_->IsFinsh()) {
    // A finished card loses its tips but keeps its mask, which only the other branch hides.
    for (auto& [number, ref] : cells_)
      if (Cell* c = ref.Get()) c->StopTips();
  } else if (auto* m = mask_.Get(); m && !more) {
    m->SetActive(false);  // a card with lines still to show keeps its mask for their banner
  }
  // One answer per request this banner showed; a card left over from an earlier level has
  // nothing to answer in this one.
  const int answers = std::exchange(requestsShown_, 0);
  // Answering the controller may destroy this panel, so it is looked up again before the last
  // step.
  engine::Handle<CardPanel> self = GetHandleAs<CardPanel>();
  LevelCtrl* ctrl = Ctrl();
  if (ctrl && ctrl->model().levelSerial() == levelSerial_)
    for (int i = 0; i < answers; ++i) ctrl->BingoAnimtionFinsh();
  // Starts the next banner if further requests were fully lit while this one played; otherwise
  // their last cell will start it.
  if (CardPanel* p = self.Get()) p->CheckLinesDone();
}

// ---------------------------------------------------------------------------------------------
// Ball
// ---------------------------------------------------------------------------------------------
void Ball::Awake() { FindParts(); }

void Ball::FindParts() {
  if (partsFound_) return;
  partsFound_ = true;
  if (auto* i = Owner()->GetComponent<engine::Image>()) icon_ = i->GetHandleAs<engine::Image>();
  if (auto* l = engine::RequireComponent<engine::Label>(this, "Number")) lblNumber_ = l->GetHandleAs<engine::Label>();
}

// Finds the parts itself, so it works before Awake, and a second call simply replaces number and
// sprite.
void Ball::InitBall(AlphabetType type, int number) {
  FindParts();
  number_ = number;
  if (auto* l = lblNumber_.Get()) l->SetText(fmt::format("{}", number));
  if (auto* i = icon_.Get()) {
    i->sprite = fmt::format("Atlas/LevelUI#Ic_balls_{}", AlphabetName(type));
    // Follows the sprite change, because the native size is that of the current sprite.
    i->SetNativeSize();
  }
}
