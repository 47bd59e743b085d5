// The settings: the switches show the sound facade's flags, each switch plays its sound (before
// the flag changes, so switching sound off is still heard) and stores the new flag, and the
// three links go to the native side.
#include "framework/audio/SoundManager.h"
#include "game/features/SettingView.h"
#include "tests/game/features/FeatureFixture.h"

namespace {

class SettingViewTest : public featuretest::FeatureTest {
 protected:
  void SetUp() override {
    FeatureTest::SetUp();
    if (HasFatalFailure()) return;
    StartGame();
  }
  // Reads a switch from its two pictures, of which exactly one must be active; both or neither
  // fails the test and names the row.
  static bool On(const SettingView* view, const char* row) {
    const engine::SceneObject* toggle = view->Owner()->Find(fmt::format("Panel/{}/Toggle", row));
    const bool on = toggle->Find("on")->ActiveSelf();
    EXPECT_NE(on, toggle->Find("off")->ActiveSelf()) << row;
    return on;
  }
  Mox::SoundManager& sound() { return Mox::SoundManager::Instance(); }
};

TEST_F(SettingViewTest, OpeningWithBothOnShowsThemAndClicksTwice) {
  // Both flags must start on, or the counts below would mean something else.
  ASSERT_TRUE(sound().EnableMusic());
  ASSERT_TRUE(sound().EnableSound());
  auto* view = Open<SettingView>("SettingView");
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(On(view, "Music"));
  EXPECT_TRUE(On(view, "Sound"));
  // Both clicks come from opening the view; nothing has been tapped yet.
  EXPECT_EQ(Plays("Audio/Sound/click"), 2);
  EXPECT_EQ(Plays("Audio/Sound/shutdown"), 0);
}

TEST_F(SettingViewTest, SwitchesPlayTheirSoundThenStoreTheFlag) {
  auto* view = Open<SettingView>("SettingView");
  ASSERT_NE(view, nullptr);
  Tap(view, "Panel/Music/Toggle");
  EXPECT_FALSE(sound().EnableMusic());
  EXPECT_FALSE(On(view, "Music"));
  // The count runs on through the test, so the second switch brings it to 2.
  EXPECT_EQ(Plays("Audio/Sound/shutdown"), 1);

  Tap(view, "Panel/Sound/Toggle");
  EXPECT_FALSE(sound().EnableSound());
  EXPECT_FALSE(On(view, "Sound"));
  EXPECT_EQ(Plays("Audio/Sound/shutdown"), 2) << "switching sound off is still heard";

  // Stored: a settings view opened later shows both off.
  Mox::UIManager::Instance().Close("SettingView");
  // Lets the closing finish before the view is shown again.
  RunFrames(0.5);
  auto* again = Open<SettingView>("SettingView");
  ASSERT_NE(again, nullptr);
  EXPECT_FALSE(On(again, "Music"));
  EXPECT_FALSE(On(again, "Sound"));
  // Calls the handler directly to cover the way back, from off to on.
  again->OnCheckMusic();
  EXPECT_TRUE(sound().EnableMusic());
  EXPECT_TRUE(On(again, "Music"));
}

TEST_F(SettingViewTest, LinksGoToTheNativeSide) {
  auto* view = Open<SettingView>("SettingView");
  ASSERT_NE(view, nullptr);
  Tap(view, "Panel/BtnPrivacy");
  // Spaces the taps out so that each link gets its own click.
  RunFrames(0.6);
  Tap(view, "Panel/BtnAgreement");
  RunFrames(0.6);
  Tap(view, "Panel/BtnContact");
  // The bridge lists addresses from both OpenUrl and TryOpenUrl here, in the order of the taps.
  ASSERT_EQ(feature->urls.size(), 2u);
  EXPECT_EQ(feature->urls[0], view->privacyPolicyUrl());
  EXPECT_EQ(feature->urls[1], view->userAgreementUrl());
  EXPECT_NE(feature->urls[0], feature->urls[1]);
  // Searching backwards from position 0 can match only at the start, so this is a prefix check.
  EXPECT_EQ(feature->urls[0].rfind("https://", 0), 0u);
  // Counts SendEmail alone; drafts asked for by address would go to another list.
  EXPECT_EQ(feature->emails, 1);

  Tap(view, "Panel/BtnClose");
  RunFrames(0.5);
  EXPECT_FALSE(Mox::UIManager::Instance().IsOpen("SettingView"));
}

}  // namespace
