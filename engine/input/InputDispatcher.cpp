// Pointer dispatch: hit-testing, handler lookup, press/click/drag state, text focus.
#include "engine/input/InputDispatcher.h"

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/input/InputGuard.h"
#include "engine/input/TextInputQueue.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Time.h"
#include "engine/ui/TextInput.h"

namespace engine {

namespace {
// Handlers are kept as component handles and resolved again at each use, so a component that is
// gone or disabled by then gives nullptr and the callback is skipped.
PointerHandler* AsHandler(const Handle<Component>& h) {
  Component* c = h.Get();
  if (!c || !c->IsActiveAndEnabled()) return nullptr;
  return dynamic_cast<PointerHandler*>(c);
}
}  // namespace

// The nearest object wins, and on one object the component with the lower index wins. A handler
// that does not take `kind` never stops the climb. A null object gives nullptr.
Component* FindPointerHandler(SceneObject* object, PointerEvents kind) {
  for (SceneObject* o = object; o; o = o->Parent()) {
    for (int i = 0; i < o->ComponentCount(); ++i) {
      Component* c = o->ComponentAt(i);
      if (!c->IsActiveAndEnabled()) continue;
      auto* h = dynamic_cast<PointerHandler*>(c);
      if (h && HasAny(h->HandledPointerEvents(), kind)) return c;
    }
  }
  return nullptr;
}

Application* InputDispatcher::App() const { return Application::Current(); }

// ---------------------------------------------------------------------------------------------
// Hit-testing
// ---------------------------------------------------------------------------------------------
SceneObject* InputDispatcher::HitObject(Vec2 position) {
  Application* app = App();
  if (!app) return nullptr;
  // Runs per hit test rather than once per frame, so a later event in the same batch is tested
  // against the UI as earlier handlers left it.
  tree_.Collect(app->GetScene());
  const UiElement* e = tree_.Raycast(position);
  return e ? e->graphic->Owner() : nullptr;
}

SceneObject* InputDispatcher::HitTest(Vec2 position) { return HitObject(position); }

std::optional<Vec2> InputDispatcher::TapPoint(SceneObject* object) {
  if (!object || !object->ActiveInHierarchy() || object->IsDestroying()) return std::nullopt;
  // Layout has to run before the centre is read, otherwise a tap could aim at where the object was
  // before a pending layout change.
  if (Application* app = Application::Current()) UiTree::LayoutRootCanvases(app->GetScene());
  return object->WorldCenter();
}

// ---------------------------------------------------------------------------------------------
// Taps
// ---------------------------------------------------------------------------------------------
void InputDispatcher::TapAt(Vec2 position, int pointerId) {
  if (Application* app = App()) app->Service<InputQueue>().PushTap(position, pointerId);
}

bool InputDispatcher::TapObject(std::string_view path) {
  SceneObject* o = SceneObject::FindPath(path);
  const std::optional<Vec2> at = TapPoint(o);
  if (!at) {
    Log::Errorf("tap: no active object at '{}'", path);
    return false;
  }
  TapAt(*at);
  return true;
}

// ---------------------------------------------------------------------------------------------
// Dispatch
// ---------------------------------------------------------------------------------------------
void InputDispatcher::RunStage(FrameStage stage) {
  if (stage != FrameStage::Input) return;
  Application* app = App();
  if (!app) return;
  if (auto* queue = app->FindService<InputQueue>()) {
    // Take() empties the queue first, so events that handlers push during this loop wait for the
    // next Input stage instead of growing the list being walked.
    for (const PointerEvent& e : queue->Take()) Dispatch(e);
  }
  // Text goes after the pointer events, so a press that moves the focus this frame also decides
  // who gets this frame's text.
  DeliverText();
  if (backPending_) {
    // Cleared before the call, so a PressBack() made inside the handler stays pending for the next
    // stage. Several presses before one stage collapse into a single call.
    backPending_ = false;
    if (backHandler_) backHandler_();
  }
}

std::optional<double> InputDispatcher::NextDue() const {
  Application* app = App();
  if (!app) return std::nullopt;
  const auto* pointers = app->FindService<InputQueue>();
  const auto* text = app->FindService<TextInputQueue>();
  // Pending input of any of the three kinds reports 0.0; with nothing waiting there is no due time
  // at all.
  if (backPending_ || (pointers && !pointers->Empty()) || (text && !text->Empty())) return 0.0;
  return std::nullopt;
}

void InputDispatcher::Dispatch(const PointerEvent& e) {
  SceneObject* hit = HitObject(e.position);
  if (e.action == PointerAction::Down) {
    // A press whose release never came (a lost event) is cancelled before the new one.
    if (auto old = presses_.find(e.pointerId); old != presses_.end()) {
      // Through Deliver a cancel sends OnPointerUp, and OnEndDrag if a drag was running, but never
      // a click.
      Deliver(old->second, {PointerAction::Cancel, e.position, e.pointerId}, hit);
      presses_.erase(old);
    }
    // The last-press record and the focus change below also happen for a guarded view; the guard
    // only withholds the handlers.
    lastPressHit_ = hit ? hit->GetHandle() : Handle<SceneObject>{};
    lastPressFrame_ = static_cast<int>(Time::frameCount());
    lastPressTime_ = Time::unscaledTime();
    ChangeFocus(hit);
    Press p;
    p.pressPosition = p.lastPosition = e.position;
    // A press on a view still under its opening guard is taken by nothing (see InputGuard).
    if (hit && !InputGuard::Blocks(hit)) {
      // The three handlers are looked up separately and fixed for the whole press, so they may sit
      // on different objects: a button can take the click while a list above it takes the drag. A
      // guarded press is still stored, with empty handles, so its moves and release reach nobody.
      p.pressObject = hit->GetHandle();
      if (Component* c = FindPointerHandler(hit, PointerEvents::Down)) p.downHandler = c->GetHandle();
      if (Component* c = FindPointerHandler(hit, PointerEvents::Click)) p.clickHandler = c->GetHandle();
      if (Component* c = FindPointerHandler(hit, PointerEvents::AllDrag)) p.dragHandler = c->GetHandle();
    }
    // Stored before the lookup below, which then finds it and delivers the down itself.
    presses_[e.pointerId] = p;
  }
  auto it = presses_.find(e.pointerId);
  if (it == presses_.end()) return;  // moves without a press (hover) and stray ups
  Deliver(it->second, e, hit);
  if (e.action == PointerAction::Up || e.action == PointerAction::Cancel) presses_.erase(e.pointerId);
}

void InputDispatcher::Deliver(Press& press, const PointerEvent& e, SceneObject* hit) {
  PointerEventData data;
  data.pointerId = e.pointerId;
  data.position = e.position;
  data.pressPosition = press.pressPosition;
  // Measured from this pointer's previous event. A press at x 100 followed by moves to 104 and 112
  // gives deltas of 0, 4 and 8.
  data.delta = e.position - press.lastPosition;
  data.hitObject = hit ? hit->GetHandle() : Handle<SceneObject>{};
  data.pressObject = press.pressObject;
  press.lastPosition = e.position;

  switch (e.action) {
    case PointerAction::Down:
      if (PointerHandler* h = AsHandler(press.downHandler)) h->OnPointerDown(data);
      break;
    case PointerAction::Move: {
      // The distance counts from the press point, not from the last event. With the threshold at
      // 10, moves to 4 and then 12 pixels away start the drag on the second one, which sends
      // OnBeginDrag and then OnDrag with the same data.
      if (!press.dragging && press.dragHandler && (e.position - press.pressPosition).Length() >= dragThreshold) {
        press.dragging = true;
        data.dragging = true;
        if (PointerHandler* h = AsHandler(press.dragHandler)) h->OnBeginDrag(data);
        // Dragging something other than what was pressed cancels the press.
        if (!press.dragHandler.Is(press.downHandler.Get())) {
          if (PointerHandler* h = AsHandler(press.downHandler)) h->OnPointerUp(data);
          // Without the reset, the real release would send this handler a second OnPointerUp.
          press.downHandler.Reset();
        }
        // When one component takes both click and drag, the press stays eligible, so a drag
        // released on it still clicks.
        if (!press.dragHandler.Is(press.clickHandler.Get())) press.clickEligible = false;
      }
      if (press.dragging) {
        data.dragging = true;
        if (PointerHandler* h = AsHandler(press.dragHandler)) h->OnDrag(data);
      }
      break;
    }
    case PointerAction::Up:
    case PointerAction::Cancel: {
      data.dragging = press.dragging;
      if (PointerHandler* h = AsHandler(press.downHandler)) h->OnPointerUp(data);
      if (e.action == PointerAction::Up && press.clickEligible && press.clickHandler) {
        // Searched afresh from the object under the release, so pressing a button's label and
        // releasing on its icon still clicks, as both lead up to the same handler.
        Component* upClick = hit ? FindPointerHandler(hit, PointerEvents::Click) : nullptr;
        if (upClick && press.clickHandler.Is(upClick))
          if (PointerHandler* h = AsHandler(press.clickHandler)) h->OnPointerClick(data);
      }
      // Order on release is up, click, end of drag; a cancel skips only the click.
      if (press.dragging)
        if (PointerHandler* h = AsHandler(press.dragHandler)) h->OnEndDrag(data);
      break;
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Text focus
// ---------------------------------------------------------------------------------------------
TextInput* InputDispatcher::Focused() const {
  auto* t = dynamic_cast<TextInput*>(focused_.Get());
  // An input that stopped editing by itself counts as unfocused even while the handle still points
  // to it.
  return t && t->IsFocused() ? t : nullptr;
}

void InputDispatcher::SetFocus(TextInput* input) {
  TextInput* current = Focused();
  // Setting the input that is already focused does not end its edit. Nothing here starts editing:
  // Focused() reports the new input only once its own IsFocused() is true.
  if (current && current != input) current->EndEdit();
  focused_ = input ? input->GetHandle() : Handle<Component>{};
}

void InputDispatcher::ChangeFocus(SceneObject* pressed) {
  TextInput* current = Focused();
  if (!current) return;
  // A press on the focused input (or its parts) keeps the focus; anything else ends editing.
  if (pressed && (pressed == current->Owner() || pressed->IsChildOf(current->Owner()))) return;
  current->EndEdit();
  focused_.Reset();
}

void InputDispatcher::DeliverText() {
  Application* app = App();
  if (!app) return;
  auto* queue = app->FindService<TextInputQueue>();
  if (!queue) return;
  // Focus is looked up for each event, so once one of them ends the edit, the rest of the batch is
  // dropped.
  for (const TextInputEvent& e : queue->Take())
    if (TextInput* focused = Focused()) focused->HandleTextEvent(e);
  // Refreshed even when no text came, so the backend also learns of focus changes made by presses.
  queue->SetWantsText(Focused() != nullptr);
}

}  // namespace engine
