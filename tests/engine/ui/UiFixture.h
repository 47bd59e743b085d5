// A stepped-clock application with the UI installed, and helpers to build canvases and
// graphics at known scene positions (anchored at the canvas's lower-left corner).
#pragma once

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/input/InputDispatcher.h"
#include "engine/input/InputQueue.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRenderSystem.h"
#include "engine/ui/UiSetup.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace uitest {

// A renderer that knows sprite sizes and records frames, like a real backend would.
class RecordingRenderer final : public engine::Renderer {
 public:
  // Filled by a test that needs sprite sizes. The transparent std::less<> lets find take a
  // string_view without building a std::string.
  std::map<std::string, engine::Vec2, std::less<>> sizes;
  // A copy of the latest frame. The next Draw overwrites it.
  engine::DrawList last;
  int frames = 0;
  void Draw(const engine::DrawList& list) override {
    last = list;
    ++frames;
  }
  bool SaveScreenshot(const std::string&) override { return true; }
  // A sprite that isn't in the map has no known size, which is reported as nullopt and not as
  // zero.
  std::optional<engine::Vec2> SpriteSize(std::string_view sprite) override {
    auto it = sizes.find(sprite);
    if (it == sizes.end()) return std::nullopt;
    return it->second;
  }
  engine::Vec2 OutputSize() const override { return {720, 1280}; }
  bool Draws() const override { return true; }
};

// Base of the UI tests. gtest makes a new instance for each test, so scenes and input don't carry
// over.
class UiFixture : public ::testing::Test {
 public:
  // The renderer goes in before the UI is installed. The application owns it, and the raw pointer
  // is kept so that tests can read the recorded frames. The screen size matches OutputSize.
  UiFixture() {
    renderer = &app.InstallService<engine::Renderer>(std::make_unique<RecordingRenderer>());
    engine::InstallUi(app);
    app.GetScene().SetScreenSize({720, 1280});
  }

  // Makes a canvas with its own raycaster. The order of a nested canvas counts only when it
  // overrides sorting.
  engine::SceneObject* MakeCanvas(const char* name, int order, engine::SceneObject* parent = nullptr,
                                  bool overrideSorting = false) {
    engine::SceneObject* o = engine::SceneObject::Create(name, parent);
    auto* c = o->AddComponent<engine::Canvas>();
    c->sortingOrder = order;
    c->overrideSorting = overrideSorting;
    // A nested canvas is stretched over its parent, so positions inside it match the parent's.
    if (parent) o->Transform().SetStretch();
    o->AddComponent<engine::GraphicRaycaster>();
    return o;
  }
  // An object whose rect is centred at `centre` (canvas units from the canvas's lower-left).
  static engine::SceneObject* MakeObject(const char* name, engine::SceneObject* parent, engine::Vec2 centre,
                                         engine::Vec2 size) {
    engine::SceneObject* o = engine::SceneObject::Create(name, parent);
    auto& t = o->Transform();
    // With both anchors on the parent's lower-left corner, sizeDelta is the real size and
    // anchoredPosition the distance from that corner. Centre (100, 100) with size (50, 50) covers
    // 75 to 125.
    t.anchorMin = t.anchorMax = {0, 0};
    t.pivot = {0.5f, 0.5f};
    t.anchoredPosition = centre;
    t.sizeDelta = size;
    return o;
  }
  static engine::Image* MakeImage(const char* name, engine::SceneObject* parent, engine::Vec2 centre,
                                  engine::Vec2 size) {
    return MakeObject(name, parent, centre, size)->AddComponent<engine::Image>();
  }

  engine::SceneObject* HitAt(engine::Vec2 p) { return app.Service<engine::InputDispatcher>().HitTest(p); }
  // Sends the tap and then steps one frame, so its effects can be checked on return.
  void Tap(engine::Vec2 p) {
    app.Service<engine::InputDispatcher>().TapAt(p);
    app.Step(1.0 / 60);
  }
  // Steps one frame and returns the renderer's own list by reference. Copy it to compare two
  // frames.
  const engine::DrawList& Frame() {
    app.Step(1.0 / 60);
    return renderer->last;
  }

  // Time moves by the amounts passed to Step, so results don't depend on the speed of the machine.
  engine::Application app{std::make_unique<engine::SteppedClockSource>()};
  RecordingRenderer* renderer = nullptr;
};

}  // namespace uitest
