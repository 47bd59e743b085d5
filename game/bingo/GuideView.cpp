// GuideView: the pattern loop over the demo card and the ball loop.
#include "game/bingo/GuideView.h"

#include "engine/anim/Animator.h"
#include "engine/anim/Armature.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/ChildLookup.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "framework/widgets/ButtonAnimated.h"

// Runs two independent loops on the guide: card patterns popping up marker by marker, and a ball
// animation followed by the figure's idle. OnStart collects the markers, builds the groups from
// their count and starts both loops. The pattern loop alternates between DoPlay, which schedules
// one tween sequence per marker, and EndPattern, which hides the pattern and advances the index.
// Markers are numbered row by row as r * kSide + c; rows and columns leave out indices the card
// lacks, while the fixed patterns are added whole and range-checked when played.
std::vector<std::vector<int>> GuideView::Patterns(int markers) {
  std::vector<std::vector<int>> out;
  auto exists = [markers](int i) { return i >= 0 && i < markers; };
  for (int r = 0; r < kSide; ++r) {  // InitRow
    std::vector<int> row;
    for (int c = 0; c < kSide; ++c)
      if (exists(r * kSide + c)) row.push_back(r * kSide + c);
    out.push_back(std::move(row));
  }
  for (int c = 0; c < kSide; ++c) {  // InitColumn
    std::vector<int> column;
    for (int r = 0; r < kSide; ++r)
      if (exists(r * kSide + c)) column.push_back(r * kSide + c);
    out.push_back(std::move(column));
  }
  // InitCross: the two diagonals and the five star.
  out.push_back({0, 6, 12, 18, 24});
  out.push_back({4, 8, 12, 16, 20});
  // The four corners, then the centre. List order is pop order, so 12 appears last.
  out.push_back({0, 20, 24, 4, 12});
  return out;
}

void GuideView::OnAwake() {
  if (engine::SceneObject* grid = engine::RequireChild(this, "Panel/Card/Grid")) container = grid->GetHandle();
  if (auto* a = engine::RequireComponent<engine::Animator>(this, "Panel/Ball"))
    animator = a->GetHandleAs<engine::Animator>();
  if (auto* a = engine::RequireComponent<engine::Armature>(this, "Panel/Figure"))
    armature = a->GetHandleAs<engine::Armature>();
  engine::Handle<GuideView> self = GetHandleAs<GuideView>();
  if (engine::SceneObject* close = engine::RequireChild(this, "Panel/BtnClose")) {
    auto call = [self] {
      if (GuideView* v = self.Get()) v->OnClickClose();
    };
    // Only one of the two button kinds is hooked, the animated one first.
    if (auto* b = close->GetComponent<Mox::ButtonAnimated>())
      Listen(b->onClick, call);
    else if (auto* plain = close->GetComponent<engine::Button>())
      Listen(plain->onClick, call);
  }
}

void GuideView::OnStart() {
  if (engine::SceneObject* grid = container.Get())
    for (int i = 0; i < grid->ChildCount(); ++i) {
      engine::SceneObject* marker = grid->Child(i)->Find("Marker");
      // Child order becomes the marker index that the patterns use. A cell without a "Marker"
      // child stands in for its own marker.
      items.push_back((marker ? marker : grid->Child(i))->GetHandle());
    }
  for (const auto& item : items)
    if (engine::SceneObject* o = item.Get()) o->SetActive(false);
  groups = Patterns(static_cast<int>(items.size()));
  StartRoutine(PlayBall());
  index = 0;
  DoPlay();
}

void GuideView::DoPlay() {
  if (groups.empty()) return;
  const std::vector<int>& pattern = groups[static_cast<size_t>(index)];
  engine::Handle<GuideView> self = GetHandleAs<GuideView>();
  // Captured by value, so the final callback ends the pattern it was started for.
  const int shown = index;
  int started = 0;
  for (size_t k = 0; k < pattern.size(); ++k) {
    const int marker = pattern[k];
    if (marker < 0 || marker >= static_cast<int>(items.size())) continue;
    engine::Handle<engine::SceneObject> handle = items[static_cast<size_t>(marker)];
    engine::SceneObject* o = handle.Get();
    if (!o) continue;
    const bool last = k + 1 == pattern.size();
    ++started;
    // Each marker has its own sequence, delayed by its position: the third (k = 2) starts after 2
    // * kStepSeconds.
    engine::Sequence::Create()
        .AppendInterval(kStepSeconds * static_cast<float>(k))
        .AppendCallback([handle] {
          if (engine::SceneObject* m = handle.Get()) {
            // Scaled to zero before being activated, so the marker grows from nothing and doesn't
            // flash at its old size.
            m->Transform().scale = {0, 0};
            m->SetActive(true);
          }
        })
        .Append(engine::Tween::Scale(o, engine::Vec2{1.2f, 1.2f}, kPopSeconds))
        .Append(engine::Tween::Scale(o, 1.0f, kPopSeconds))
        .AppendCallback([self, shown, last] {
          if (GuideView* v = self.Get(); v && last) v->EndPattern(shown);
        });
  }
  if (started == 0) EndPattern(shown);  // a pattern with no markers on this card
}

void GuideView::EndPattern(int pattern) {
  for (int marker : groups[static_cast<size_t>(pattern)])
    if (marker >= 0 && marker < static_cast<int>(items.size()))
      if (engine::SceneObject* o = items[static_cast<size_t>(marker)].Get()) o->SetActive(false);
  // Wraps to the first pattern after the last: with five cells a side there are 5 + 5 + 3 = 13
  // groups, and (12 + 1) % 13 is 0.
  index = (pattern + 1) % static_cast<int>(groups.size());
  DoPlay();
}

engine::Routine GuideView::PlayBall() {
  while (true) {
    engine::Animator* ball = animator.Get();
    if (!ball) co_return;
    ball->Play("empty");
    ball->Play("ball");
    co_await engine::EndOfFrame();
    // Looked up again after the wait, since the animator may have been destroyed while the routine
    // was suspended.
    ball = animator.Get();
    if (!ball) co_return;
    engine::Animator::StateInfo info = ball->GetCurrentStateInfo();
    // If the animator hasn't entered "ball" yet, it gets one more frame before its state is read
    // again, so the wait below uses that clip's length.
    if (!info.IsName("ball")) {
      co_await engine::NextFrame();
      if (!(ball = animator.Get())) co_return;
      info = ball->GetCurrentStateInfo();
    }
    co_await engine::WaitSeconds(info.length);
    if (engine::Armature* figure = armature.Get()) figure->Play("idle", 1);
    co_await engine::WaitSeconds(kBallPauseSeconds);
  }
}

void GuideView::OnClickClose() { CloseView(); }
