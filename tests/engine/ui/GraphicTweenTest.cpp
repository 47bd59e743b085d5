// Graphics as tween targets: fades reach the draw list, and a fade whose image dies stops.
#include "engine/tween/Tween.h"
#include "tests/engine/ui/UiFixture.h"

#include <variant>

using namespace engine;

namespace {

class GraphicTween : public uitest::UiFixture {};

float DrawnAlpha(const DrawList& list) {
  for (auto& c : list.commands)
    if (auto* img = std::get_if<DrawImage>(&c)) return img->color.a;
  return -1;
}

}  // namespace

TEST_F(GraphicTween, FadeChangesOnlyAlphaAndReachesTheDrawList) {
  SceneObject* canvas = MakeCanvas("Canvas", 0);
  Image* img = MakeImage("Img", canvas, {100, 100}, {50, 50});
  img->color = {1, 0, 0, 1};
  bool done = false;
  Tween::Fade(img, 0.0f, 0.5f).SetEase(Ease::Linear).OnComplete([&] { done = true; });
  app.Step(0.25);
  EXPECT_NEAR(DrawnAlpha(renderer->last), 0.5f, 1e-3);
  EXPECT_FLOAT_EQ(img->color.r, 1.0f);
  app.Step(0.25);
  EXPECT_TRUE(done);
  EXPECT_FLOAT_EQ(img->color.a, 0.0f);
}

TEST_F(GraphicTween, FadeOfADestroyedImageStopsWithoutTouchingIt) {
  SceneObject* canvas = MakeCanvas("Canvas", 0);
  Image* img = MakeImage("Img", canvas, {100, 100}, {50, 50});
  bool done = false;
  Tween::Fade(img, 0.0f, 1.0f).OnComplete([&] { done = true; });
  app.Step(0.1);
  img->Owner()->Destroy();
  app.Step(0.1);
  app.Step(2.0);  // the sanitizer build fails here if the tween still writes the image
  EXPECT_FALSE(done);
}
