// A frame that draws nothing (headless) lays the root canvases out exactly as a drawn frame
// does, without collecting the graphics: what reads positions sees the same scene.
#include "engine/app/Application.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiSetup.h"

#include "UiFixture.h"
#include <gtest/gtest.h>

#include <memory>

using namespace engine;

namespace {

struct Laid {
  Vec2 scale, sizeDelta, anchoredPosition;
};
Laid Of(const SceneObject* o) {
  const RectTransform& t = o->Transform();
  return {t.scale, t.sizeDelta, t.anchoredPosition};
}

struct Result {
  Laid root, nested, hidden;
};

// One frame of a scene with a scaled root canvas, a canvas nested in a plain object, and a
// canvas held by a disabled one, on a renderer that draws or one that does not.
Result OneFrame(std::unique_ptr<Renderer> renderer) {
  Application app(std::make_unique<SteppedClockSource>());
  app.InstallService<Renderer>(std::move(renderer));
  InstallUi(app);
  app.GetScene().SetScreenSize({375, 667});
  SceneObject* root = SceneObject::Create("UIRoot");
  root->AddComponent<Canvas>();
  auto* scaler = root->AddComponent<CanvasScaler>();
  scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {750, 1334};
  root->AddComponent<Image>();

  SceneObject* holder = uitest::UiFixture::MakeObject("Holder", nullptr, {100, 200}, {300, 300});
  SceneObject* nested = SceneObject::Create("Nested", holder);
  nested->AddComponent<Canvas>();

  SceneObject* off = SceneObject::Create("Off");
  off->AddComponent<Canvas>()->SetEnabled(false);
  SceneObject* hidden = SceneObject::Create("Hidden", off);
  hidden->AddComponent<Canvas>();
  hidden->Transform().anchoredPosition = {7, 9};

  app.Step(1.0 / 60);
  return {Of(root), Of(nested), Of(hidden)};
}

void ExpectSame(const Laid& drawn, const Laid& headless, const char* what) {
  EXPECT_EQ(drawn.scale, headless.scale) << what;
  EXPECT_EQ(drawn.sizeDelta, headless.sizeDelta) << what;
  EXPECT_EQ(drawn.anchoredPosition, headless.anchoredPosition) << what;
}

TEST(HeadlessLayout, RootCanvasesAreLaidOutAsInADrawnFrame) {
  const Result drawn = OneFrame(std::make_unique<uitest::RecordingRenderer>());
  const Result headless = OneFrame(std::make_unique<NullRenderer>(Vec2{375, 667}));
  EXPECT_EQ(drawn.root.scale, (Vec2{0.5f, 0.5f})) << "the scaler's half size";
  EXPECT_EQ(drawn.root.sizeDelta, (Vec2{750, 1334}));
  ExpectSame(drawn.root, headless.root, "the scaled root canvas");
  ExpectSame(drawn.nested, headless.nested, "a canvas below a plain object");
  ExpectSame(drawn.hidden, headless.hidden, "a canvas held by a disabled one");
  EXPECT_EQ(headless.hidden.anchoredPosition, (Vec2{7, 9})) << "left as it was";
}

}  // namespace
