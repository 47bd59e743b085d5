// Toasts on a stepped clock: the shipped template on the toast layer, its rise, its two fades
// and its removal; several toasts running side by side; a missing template.
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "tests/framework/ui/ViewFixture.h"

using namespace viewtest;

namespace {

// Shows toasts through the manager and watches the live children of the toast layer while the
// clock is moved in fixed amounts. SetUp writes an empty view table, since no test here opens a
// view, and then initializes the manager so the layer exists. The tests hold handles to the toast
// objects, because a toast removes itself and its raw pointer is then no longer usable.
class ToastTest : public ViewFixture {
 protected:
  void SetUp() override {
    ViewFixture::SetUp();
    WriteTable({});
    Initialize();
  }
  engine::SceneObject* ToastLayer() { return Ui().GetLayer(Mox::LayerType::ToastLayer)->Owner(); }
  // The live toasts, oldest first.
  std::vector<engine::SceneObject*> Toasts() {
    std::vector<engine::SceneObject*> out;
    // A child marked for destruction can still be listed under the layer, so it is left out of the
    // live toasts.
    for (int i = 0; i < ToastLayer()->ChildCount(); ++i)
      if (!ToastLayer()->Child(i)->IsDestroying()) out.push_back(ToastLayer()->Child(i));
    return out;
  }
};

}  // namespace

TEST_F(ToastTest, AToastRisesThenFadesTextAndBackgroundAndRemovesItself) {
  Ui().ShowToast("Not enough tickets");
  ASSERT_EQ(Toasts().size(), 1u);
  engine::SceneObject* toast = Toasts()[0];
  engine::Handle<engine::SceneObject> handle = toast->GetHandle();
  auto* text = toast->GetComponentInChildren<engine::Label>();
  auto* background = toast->GetComponent<engine::Image>();
  ASSERT_NE(text, nullptr);
  ASSERT_NE(background, nullptr);
  EXPECT_EQ(text->GetText(), "Not enough tickets");
  EXPECT_EQ(toast->Transform().scale, (engine::Vec2{1, 1}));
  EXPECT_EQ(toast->Transform().anchoredPosition, (engine::Vec2{0, 150}));
  const float textAlpha = text->color.a;
  const float backgroundAlpha = background->color.a;

  RunFor(1.0);
  const float y = toast->Transform().anchoredPosition.y;
  EXPECT_GT(y, 150);
  EXPECT_LT(y, 420);
  EXPECT_EQ(text->color.a, textAlpha) << "no fade while it rises";
  // The two runs add up to 2.02 s, enough for the whole climb of 270 units from 150 to 420.
  RunFor(1.02);
  EXPECT_FLOAT_EQ(toast->Transform().anchoredPosition.y, 420);
  RunFor(0.25);
  EXPECT_LT(text->color.a, textAlpha);
  EXPECT_GT(text->color.a, 0);
  EXPECT_LT(background->color.a, backgroundAlpha);
  RunFor(0.27);  // 0.52 s into the fades: the text is gone, the background not yet
  EXPECT_EQ(text->color.a, 0);
  EXPECT_GT(background->color.a, 0);
  ASSERT_TRUE(handle);
  RunFor(0.1);
  EXPECT_FALSE(handle) << "removed when the background has faded";
  EXPECT_TRUE(Toasts().empty());
}

TEST_F(ToastTest, ToastsShownAtDifferentTimesRunEachByItself) {
  Ui().ShowToast("first");
  RunFor(1.0);
  Ui().ShowToast("second");
  ASSERT_EQ(Toasts().size(), 2u);
  engine::Handle<engine::SceneObject> first = Toasts()[0]->GetHandle();
  engine::Handle<engine::SceneObject> second = Toasts()[1]->GetHandle();
  EXPECT_GT(first->Transform().anchoredPosition.y, second->Transform().anchoredPosition.y);
  // At this point the first toast is 2.7 s old and the second 1.7 s, so a shared timer or tween
  // would show up here.
  RunFor(1.7);  // the first is past its fades, the second still rising
  EXPECT_FALSE(first);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->GetComponentInChildren<engine::Label>()->GetText(), "second");
  EXPECT_LT(second->Transform().anchoredPosition.y, 420);
  RunFor(1.0);
  EXPECT_FALSE(second);
}

TEST_F(ToastTest, AMissingToastTemplateIsLoggedAndShowsNothing) {
  fs::remove(engine::Assets::Root() / "Mox" / "Tips.json");
  // The template may already be cached, and then deleting the file alone would not make the load
  // fail.
  engine::Templates::ClearCache();
  Ui().ShowToast("hello");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Mox/Tips"));
  EXPECT_TRUE(Toasts().empty());
  // Runs past a toast's normal lifetime, so that any step left over from the failed one would
  // still happen inside the test.
  RunFor(3);
}
