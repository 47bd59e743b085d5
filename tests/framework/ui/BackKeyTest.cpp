// The Back key (Escape): the top view presses its way back as a tap would, one view per key,
// and nothing takes it from a view still opening, under its opening guard, without a back
// button, or while another manager's view lies on top.
#include "engine/input/InputGuard.h"
#include "tests/framework/ui/ViewFixture.h"

using namespace viewtest;

namespace {

// A view whose "Panel/BtnClose" closes it, as the game's views do.
std::string ClosableTemplate(bool animated) {
  std::string text = ViewTemplate(animated);
  const std::string button = R"("name": "Button")";
  text.replace(text.find(button), button.size(), R"("name": "BtnClose")");
  return text;
}

class BackKeyTest : public ViewFixture {
 protected:
  void SetUp() override {
    ViewFixture::SetUp();
    WriteFile("Views/Closable", ClosableTemplate(false));
    WriteFile("Views/Animated", ClosableTemplate(true));
    WriteFile("Views/NoBack", ViewTemplate(false));
    WriteTable({Row("A", "Views/Closable"), Row("B", "Views/Closable"), Row("Slow", "Views/Animated"),
                Row("NoBack", "Views/NoBack")});
  }
  ProbeView* OpenClosable(const char* name) {
    ProbeView* view = Open(name);
    if (!view) return nullptr;
    engine::Handle<ProbeView> self = view->GetHandleAs<ProbeView>();
    view->Listen(view->Owner()->Find("Panel/BtnClose")->GetComponent<engine::Button>()->onClick, [self] {
      if (ProbeView* v = self.Get()) v->CloseView();
    });
    Step();  // it starts
    return view;
  }
  void Back() {
    app.Service<engine::InputDispatcher>().PressBack();
    Step();
    RunFor(0.5);  // any close animation
  }
};

}  // namespace

TEST_F(BackKeyTest, EachPressClosesTheTopViewOnly) {
  Initialize();
  ASSERT_NE(OpenClosable("A"), nullptr);
  ASSERT_NE(OpenClosable("B"), nullptr);
  Back();
  EXPECT_FALSE(Ui().IsOpen("B"));
  EXPECT_TRUE(Ui().IsOpen("A"));
  Back();
  EXPECT_FALSE(Ui().IsOpen("A"));
  Back();  // nothing open: nothing happens
  EXPECT_TRUE(Ui().OpenViews().empty());
}

TEST_F(BackKeyTest, NothingTakesTheKeyWhenTheTopViewCannotGoBack) {
  Initialize();
  ProbeView* a = OpenClosable("A");
  ASSERT_NE(a, nullptr);

  ASSERT_NE(Open("NoBack"), nullptr);  // on top, with no close button
  Step();
  EXPECT_FALSE(Ui().OnBackKey());
  EXPECT_TRUE(Ui().IsOpen("A")) << "the view below is not closed in its place";
  Ui().DoClose("NoBack");

  bool sdkShowing = true;
  Ui().SetOthersShowing([&] { return sdkShowing; });
  EXPECT_FALSE(Ui().OnBackKey()) << "another manager's view lies on top";
  int othersBacks = 0;
  Ui().SetOthersBack([&] { return ++othersBacks == 1; });
  EXPECT_TRUE(Ui().OnBackKey()) << "the view on top, of the other manager, takes it";
  EXPECT_FALSE(Ui().OnBackKey()) << "and says when it did not";
  EXPECT_EQ(othersBacks, 2);
  EXPECT_TRUE(Ui().IsOpen("A"));
  Ui().SetOthersBack(nullptr);
  sdkShowing = false;

  engine::InputGuard::Guard(a->Owner(), 0.3);
  EXPECT_FALSE(Ui().OnBackKey()) << "under its opening guard";
  RunFor(0.3);
  EXPECT_TRUE(Ui().OnBackKey());
}

TEST_F(BackKeyTest, AViewStillInItsOpenAnimationIgnoresTheKey) {
  Initialize();
  ProbeView* view = OpenClosable("Slow");
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->phase(), Mox::BaseUI::Phase::Opening);
  EXPECT_FALSE(Ui().OnBackKey());
  RunFor(0.6);
  ASSERT_EQ(view->phase(), Mox::BaseUI::Phase::Opened);
  EXPECT_TRUE(Ui().OnBackKey());
}
