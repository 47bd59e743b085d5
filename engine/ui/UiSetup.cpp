// UI component registration and service installation.
#include "engine/ui/UiSetup.h"

#include "engine/app/Application.h"
#include "engine/input/InputDispatcher.h"
#include "engine/input/InputQueue.h"
#include "engine/input/TextInputQueue.h"
#include "engine/render/Renderer.h"
#include "engine/templates/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Outline.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiRenderSystem.h"

namespace engine {

// Fills the global component registry with the UI classes, then sees to it that the application
// has the services the UI runs on. InstallUi does the registration first, settles the renderer
// next, and asks for the input and drawing services last.
void RegisterUiComponents() {
  ComponentRegistry& r = ComponentRegistry::Global();
  r.Register<Canvas>("Canvas");
  r.Register<CanvasScaler>("CanvasScaler");
  r.Register<GraphicRaycaster>("GraphicRaycaster");
  r.Register<CanvasGroup>("CanvasGroup");
  r.Register<Image>("Image");
  r.Register<Label>("Label");
  r.Register<Button>("Button");
  r.Register<Toggle>("Toggle");
  r.Register<ToggleGroup>("ToggleGroup");
  r.Register<TextInput>("TextInput");
  r.Register<Mask>("Mask");
  r.Register<RectMask>("RectMask");
  r.Register<Outline>("Outline");
}

// The order of the steps matters, because services made earlier run their frame stages ahead of
// later ones.
void InstallUi(Application& app) {
  RegisterUiComponents();
  // A renderer installed beforehand is kept. The null one takes the scene's screen size as it is
  // at this moment.
  if (!app.FindService<Renderer>())
    app.InstallService<Renderer>(std::make_unique<NullRenderer>(app.GetScene().ScreenSize()));
  // Both queues are made before the dispatcher, and the render system comes last.
  app.Service<InputQueue>();
  app.Service<TextInputQueue>();
  app.Service<InputDispatcher>();
  app.Service<UiRenderSystem>();
}

}  // namespace engine
