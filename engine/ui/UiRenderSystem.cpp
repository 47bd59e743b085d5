// Building and drawing the frame's draw list.
#include "engine/ui/UiRenderSystem.h"

#include "engine/app/Application.h"
#include "engine/render/Renderer.h"

namespace engine {

void UiRenderSystem::Build(Application& app) {
  Renderer* renderer = app.FindService<Renderer>();
  Scene& scene = app.GetScene();
  tree_.Collect(scene, renderer);
  list_.Clear();
  list_.screenSize = scene.ScreenSize();
  list_.clearColor = clearColor;
  for (const UiLayer* layer : tree_.Layers())
    for (const UiElement& e : layer->elements)
      if (e.visible && e.graphic) e.graphic->Populate(e.placement, list_);
}

void UiRenderSystem::RunStage(FrameStage stage) {
  if (stage != FrameStage::Render) return;
  Application* app = Application::Current();
  if (!app) return;
  Renderer* renderer = app->FindService<Renderer>();
  if (renderer && !renderer->Draws()) {
    // Nothing will be drawn (headless): the tree is still laid out, for what reads positions,
    // but no list is made.
    if (!layoutWithoutDrawing) return;
    tree_.Collect(app->GetScene(), renderer);
    list_.Clear();
    list_.screenSize = app->GetScene().ScreenSize();
  } else {
    Build(*app);
  }
  if (renderer) {
    renderer->Draw(list_);
    ++framesDrawn_;
  }
}

}  // namespace engine
