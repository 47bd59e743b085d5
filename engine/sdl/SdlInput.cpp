// Mouse, touch, keyboard text, window and quit events from SDL.
#include "engine/sdl/SdlInput.h"

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/input/InputDispatcher.h"
#include "engine/input/InputQueue.h"
#include "engine/input/TextInputQueue.h"
#include "engine/render/Renderer.h"
#include "engine/sdl/SdlRenderer.h"

namespace engine {

// The pump holds only what later events need: which presses are open and where each was last seen.
// Everything else goes straight to the InputQueue, the TextInputQueue, the scene or the renderer.
SdlInput::SdlInput(Application& app, SdlRenderer& renderer) : app_(app), renderer_(renderer) {
  // Touches arrive as finger events; SDL's mouse copies of them would press twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  // Gives the scene the renderer's size at once, before a first window event arrives.
  FollowWindowSize();
}

bool SdlInput::Install(Application& app) {
  // The cast yields null both for a missing renderer service and for one of another kind.
  auto* renderer = dynamic_cast<SdlRenderer*>(app.FindService<Renderer>());
  if (!renderer) return false;
  app.InstallService<SdlInput>(std::make_unique<SdlInput>(app, *renderer));
  return true;
}

void SdlInput::RunStage(FrameStage stage) {
  if (stage != FrameStage::Input) return;
  SDL_Event event;
  while (SDL_PollEvent(&event)) Handle(event);
  // Runs once the queue is drained, so a text input that gains or loses focus later in the frame
  // switches SDL's text entry at the next Input stage.
  SyncTextEntry();
}

// Nothing is clamped: with the canvas starting 50 pixels into the window at scale 1, a click at x
// = 20 gives scene x = -30.
Vec2 SdlInput::WindowToScene(Vec2 p) const { return renderer_.WindowToScene(p, app_.GetScene().ScreenSize()); }

void SdlInput::FollowWindowSize() {
  const Vec2 out = renderer_.OutputSize();
  // A size of zero (unknown output) keeps the old scene size, and an equal one is skipped because
  // SDL may send two events for a single resize.
  if (out.x > 0 && out.y > 0 && !(app_.GetScene().ScreenSize() == out)) app_.GetScene().SetScreenSize(out);
}

void SdlInput::Pointer(int action, Vec2 at, int pointerId) {
  app_.Service<InputQueue>().Push({static_cast<PointerAction>(action), at, pointerId});
}

// After focus is lost the release may never arrive, so every open press is cancelled at its last
// known position. Clearing the state also makes a late move or release count as unknown, and
// Handle drops it.
void SdlInput::CancelPresses() {
  if (mouseDown_) Pointer(static_cast<int>(PointerAction::Cancel), mouseAt_, 0);
  mouseDown_ = false;
  for (auto& [finger, id] : fingers_) Pointer(static_cast<int>(PointerAction::Cancel), fingerAt_[id], id);
  fingers_.clear();
  fingerAt_.clear();
}

void SdlInput::SyncTextEntry() {
  auto* text = app_.FindService<TextInputQueue>();
  const bool wanted = text && text->WantsText();
  // SDL is called only on a change. Since textEntry_ starts true, the first sync without a taker
  // switches text entry off.
  if (wanted == textEntry_) return;
  if (wanted)
    SDL_StartTextInput();
  else
    SDL_StopTextInput();
  textEntry_ = wanted;
}

// ---------------------------------------------------------------------------------------------
// Events
// ---------------------------------------------------------------------------------------------
void SdlInput::Handle(const SDL_Event& e) {
  constexpr int kDown = static_cast<int>(PointerAction::Down), kMove = static_cast<int>(PointerAction::Move),
                kUp = static_cast<int>(PointerAction::Up);
  switch (e.type) {
    case SDL_QUIT:
      Log::Info("SdlInput: quit requested");
      app_.Quit(0);
      break;

    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) {
        FollowWindowSize();
        renderer_.NoteWindowSize();
      } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
        CancelPresses();
      // Not part of the chain above, because a size change needs both. DrawNow skips a draw list
      // equal to the last one while the target is undamaged, so a window that lost its contents
      // has to be marked.
      if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_RESTORED ||
          e.window.event == SDL_WINDOWEVENT_SHOWN || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
        renderer_.Invalidate();
      break;

    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      mouseAt_ = WindowToScene({static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
      mouseDown_ = true;
      Pointer(kDown, mouseAt_, 0);
      break;
    case SDL_MOUSEMOTION:
      // Moves count only while the left button is held; there is no hover. The mouse is pointer 0.
      if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
      mouseAt_ = WindowToScene({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
      Pointer(kMove, mouseAt_, 0);
      break;
    case SDL_MOUSEBUTTONUP:
      // A release without a known press, as after CancelPresses, is dropped.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
      mouseAt_ = WindowToScene({static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
      mouseDown_ = false;
      Pointer(kUp, mouseAt_, 0);
      break;

    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const Vec2 scene = app_.GetScene().ScreenSize();
      // SDL gives finger positions as 0 to 1 from the top left, while scene y grows upwards:
      // (0.25, 0.25) on an 800 x 600 scene is (200, 450).
      const Vec2 at{e.tfinger.x * scene.x, (1 - e.tfinger.y) * scene.y};
      auto it = fingers_.find(e.tfinger.fingerId);
      if (e.type == SDL_FINGERDOWN) {
        if (it != fingers_.end()) break;  // already down
        // Takes the lowest free id from 1 up: when finger 1 lifts while 2 stays down, the next
        // finger becomes 1 and 2 keeps its id.
        int id = 1;
        while (fingerAt_.count(id)) ++id;
        fingers_.emplace(e.tfinger.fingerId, id);
        fingerAt_[id] = at;
        Pointer(kDown, at, id);
      } else if (it != fingers_.end()) {
        const int id = it->second;
        fingerAt_[id] = at;
        if (e.type == SDL_FINGERMOTION) {
          Pointer(kMove, at, id);
        } else {
          Pointer(kUp, at, id);
          fingers_.erase(it);
          fingerAt_.erase(id);
        }
      }
      break;
    }

    case SDL_TEXTINPUT:
      if (auto* text = app_.FindService<TextInputQueue>()) text->PushText(e.text.text);
      break;
    case SDL_KEYDOWN: {
      // Tested before text entry so that it works while typing; ignoring repeats keeps a held key
      // from flipping the mode back and forth.
      if (e.key.keysym.sym == SDLK_F11 && e.key.repeat == 0) {
        renderer_.ToggleFullscreen();
        break;
      }
      auto* text = app_.FindService<TextInputQueue>();
      if (!text || !text->WantsText()) {
        // Outside text entry Escape is the Back key: the view manager closes the top view.
        if (e.key.keysym.sym == SDLK_ESCAPE && e.key.repeat == 0)
          if (auto* input = app_.FindService<InputDispatcher>()) input->PressBack();
        break;
      }
      // Repeats are let through here, so a held Backspace goes on deleting. Printable keys fall to
      // the default because their characters arrive as SDL_TEXTINPUT.
      switch (e.key.keysym.sym) {
        case SDLK_BACKSPACE:
          text->PushBackspace();
          break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
          text->PushSubmit();
          break;
        case SDLK_ESCAPE:
          text->PushCancel();
          break;
        default:
          break;
      }
      break;
    }
    default:
      break;
  }
}

}  // namespace engine
