// A toast's rise and fade.
#include "framework/ui/Toast.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/Templates.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace Mox {

namespace {
// Fades a graphic's alpha to 0; the tween ends with the graphic.
engine::Tween FadeOut(engine::Graphic* graphic, float seconds) {
  // The tween holds a handle, not the pointer, so a graphic destroyed halfway reads as alpha 0 and
  // is no longer written.
  engine::Handle<engine::Graphic> target = graphic->GetHandleAs<engine::Graphic>();
  return engine::Tween::To(
             [target] { return target ? target->color.a : 0.0f; },
             [target](float a) {
               if (engine::Graphic* g = target.Get()) g->color.a = a;
             },
             0.0f, seconds)
      .SetLink(graphic);
}
}  // namespace

// Returns the new toast, or null when the layer or the template is lacking. The toast destroys
// itself after its fades, so a caller that keeps the pointer must not outlast them.
engine::SceneObject* Toast::Show(engine::SceneObject* layer, const std::string& content) {
  if (!layer) {
    engine::Log::Error("ShowToast: there is no toast layer yet");
    return nullptr;
  }
  engine::SceneObject* toast = engine::Templates::Instantiate(kTemplatePath, layer);
  if (!toast) {
    engine::Log::Errorf("ShowToast: the toast template '{}' could not be built", kTemplatePath);
    return nullptr;
  }
  auto& t = toast->Transform();
  t.scale = {1, 1};
  t.anchoredPosition = kStart;

  engine::Label* label = toast->GetComponentInChildren<engine::Label>();
  if (label) label->SetText(content);
  engine::Image* background = toast->GetComponent<engine::Image>();
  // An image on the toast's root is preferred to one on a child. Both label and image may be
  // absent.
  if (!background) background = toast->GetComponentInChildren<engine::Image>();

  // The completion callback runs only after the rise, when the toast or its parts may already be
  // gone, so it captures handles.
  engine::Handle<engine::SceneObject> self = toast->GetHandle();
  engine::Handle<engine::Label> text = label ? label->GetHandleAs<engine::Label>() : engine::Handle<engine::Label>{};
  engine::Handle<engine::Image> image =
      background ? background->GetHandleAs<engine::Image>() : engine::Handle<engine::Image>{};
  engine::Tween::Move(toast, kEnd, kRiseSeconds).OnComplete([self, text, image] {
    auto remove = [self] {
      if (engine::SceneObject* o = self.Get()) o->Destroy();
    };
    // Stays inactive without a label, which the checks below use to choose who removes the toast:
    // the background's fade, else the text's, else an immediate removal.
    engine::Tween textFade;
    if (engine::Label* l = text.Get()) textFade = FadeOut(l, kTextFadeSeconds);
    if (engine::Image* i = image.Get())
      FadeOut(i, kBackgroundFadeSeconds).OnComplete(remove);  // the longer fade removes it
    else if (textFade.IsActive())
      textFade.OnComplete(remove);
    else
      remove();
  });
  return toast;
}

}  // namespace Mox
