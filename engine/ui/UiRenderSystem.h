// The UI render system (frame system, Render stage): collects the UI tree, turns it into a
// DrawList (scene-space corners, mask clips, canvas-group alpha) and hands it to the
// installed Renderer service, found with Application::FindService<Renderer>(). Without a
// renderer it still builds the list (tests read it), but draws nothing. With a renderer that
// draws nothing (the headless null renderer) it lays the tree out but makes no list, or does
// nothing at all when told so.
#pragma once

#include "engine/app/FrameSystem.h"
#include "engine/render/DrawList.h"
#include "engine/ui/UiTree.h"

namespace engine {

class Application;

class UiRenderSystem final : public FrameSystem {
 public:
  // Builds this frame's list from the current application's scene and draws it.
  void RunStage(FrameStage stage) override;
  unsigned Stages() const override { return StageBit(FrameStage::Render); }

  // Builds the list without drawing it.
  void Build(Application& app);
  const DrawList& LastList() const { return list_; }
  const UiTree& Tree() const { return tree_; }
  int FramesDrawn() const { return framesDrawn_; }

  Color clearColor{0.1f, 0.1f, 0.15f, 1};
  // With a renderer that draws nothing: whether the tree is still laid out every frame (for
  // code that reads positions between frames). Runs that read none (many levels played
  // headless) turn it off; taps lay the tree out themselves.
  bool layoutWithoutDrawing = true;

 private:
  UiTree tree_;
  DrawList list_;
  int framesDrawn_ = 0;
};

}  // namespace engine
