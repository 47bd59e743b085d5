// The settings: the switches show the sound facade's flags, each switch plays its sound (before
// the flag changes, so switching sound off is still heard) and stores the new flag, the three
// links open the shipped documents and a mail draft through the native side (and say so in a
// toast when they cannot), the language button sets the game's and the SDK's language
// together and keeps the choice for later runs, and the comfort switches (large text, reduced
// motion, colour-blind marks) take effect at once and come back in a later run.
#include "engine/prefs/PreferenceStore.h"
#include "engine/tween/Motion.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextSize.h"
#include "framework/audio/SoundManager.h"
#include "framework/localisation/LanguageManager.h"
#include "framework/localisation/SystemLanguage.h"
#include "framework/ui/UIManager.h"
#include "game/features/settings/SettingView.h"
#include "game/features/settings/SettingsCtrl.h"
#include "sdk/infra/LanguagesTool.h"
#include "sdk/infra/MoxUnitFormat.h"
#include "tests/game/features/FeatureFixture.h"

using namespace engine::money_literals;

namespace {

class SettingViewTest : public featuretest::FeatureTest {
 protected:
  void SetUp() override {
    FeatureTest::SetUp();
    if (HasFatalFailure()) return;
    StartGame();
  }
  static bool On(const SettingView* view, const char* row) {
    const engine::SceneObject* toggle = view->Owner()->Find(fmt::format("Panel/{}/Toggle", row));
    const bool on = toggle->Find("on")->ActiveSelf();
    EXPECT_NE(on, toggle->Find("off")->ActiveSelf()) << row;
    return on;
  }
  Mox::SoundManager& sound() { return Mox::SoundManager::Instance(); }
  // The texts of the toasts on screen.
  static std::vector<std::string> Toasts() {
    std::vector<std::string> out;
    engine::SceneObject* layer = Mox::UIManager::Instance().GetLayer(Mox::LayerType::ToastLayer)->Owner();
    for (int i = 0; i < layer->ChildCount(); ++i) {
      engine::SceneObject* toast = layer->Child(i);
      if (toast->IsDestroying()) continue;
      if (auto* label = toast->GetComponentInChildren<engine::Label>()) out.push_back(label->GetText());
    }
    return out;
  }
};

TEST_F(SettingViewTest, OpeningWithBothOnShowsThemAndClicksTwice) {
  ASSERT_TRUE(sound().EnableMusic());
  ASSERT_TRUE(sound().EnableSound());
  auto* view = Open<SettingView>("SettingView");
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(On(view, "Music"));
  EXPECT_TRUE(On(view, "Sound"));
  EXPECT_EQ(Plays("Audio/Sound/click"), 2);
  EXPECT_EQ(Plays("Audio/Sound/shutdown"), 0);
}

TEST_F(SettingViewTest, SwitchesPlayTheirSoundThenStoreTheFlag) {
  auto* view = Open<SettingView>("SettingView");
  ASSERT_NE(view, nullptr);
  Tap(view, "Panel/Music/Toggle");
  EXPECT_FALSE(sound().EnableMusic());
  EXPECT_FALSE(On(view, "Music"));
  EXPECT_EQ(Plays("Audio/Sound/shutdown"), 1);

  Tap(view, "Panel/Sound/Toggle");
  EXPECT_FALSE(sound().EnableSound());
  EXPECT_FALSE(On(view, "Sound"));
  EXPECT_EQ(Plays("Audio/Sound/shutdown"), 2) << "switching sound off is still heard";

  // Stored: a settings view opened later shows both off.
  Mox::UIManager::Instance().Close("SettingView");
  RunFrames(0.5);
  auto* again = Open<SettingView>("SettingView");
  ASSERT_NE(again, nullptr);
  EXPECT_FALSE(On(again, "Music"));
  EXPECT_FALSE(On(again, "Sound"));
  again->OnCheckMusic();
  EXPECT_TRUE(sound().EnableMusic());
  EXPECT_TRUE(On(again, "Music"));
}

TEST_F(SettingViewTest, ComfortSwitchesTakeEffectAtOnceAndComeBackInALaterRun) {
  auto* view = Open<SettingView>("SettingView");
  ASSERT_NE(view, nullptr);
  EXPECT_FALSE(On(view, "TextSize"));
  EXPECT_FALSE(On(view, "Motion"));
  EXPECT_TRUE(On(view, "Marks")) << "the colour-blind marks are on for a new player";
  EXPECT_EQ(Plays("Audio/Sound/click"), 2) << "opening still clicks once per sound switch";
  EXPECT_EQ(engine::TextSize::Scale(), 1.0f);
  EXPECT_FALSE(engine::Motion::Reduced());

  Tap(view, "Panel/TextSize/Toggle");
  Tap(view, "Panel/Motion/Toggle");
  Tap(view, "Panel/Marks/Toggle");
  EXPECT_TRUE(On(view, "TextSize"));
  EXPECT_TRUE(On(view, "Motion"));
  EXPECT_FALSE(On(view, "Marks"));
  EXPECT_EQ(Plays("Audio/Sound/click"), 4);
  EXPECT_EQ(Plays("Audio/Sound/shutdown"), 1);
  EXPECT_EQ(engine::TextSize::Scale(), SettingsCtrl::kLargeTextScale) << "applied at once";
  EXPECT_TRUE(engine::Motion::Reduced());
  EXPECT_FALSE(SettingsCtrl::ClearMarks());
  EXPECT_EQ(Mox::ParseJson(engine::Preferences::GetString("SettingsModel")),
            Mox::ParseJson(R"({"textSize":1,"reducedMotion":true,"clearMarks":false})"));

  // A later run: the switches go back to normal with the controllers and come back from the
  // record when they are made again.
  Mox::UIManager::Instance().Close("SettingView");
  RunFrames(0.5);
  Mox::Ctrls::Reset();
  EXPECT_EQ(engine::TextSize::Scale(), 1.0f);
  EXPECT_FALSE(engine::Motion::Reduced());
  Mox::Ctrls::Register<SettingsCtrl>();
  Mox::Ctrls::Register<AdCtrl>();
  Mox::Ctrls::Register<LevelCtrl>();
  Mox::Ctrls::Register<UserCtrl>();
  Mox::Ctrls::InitCtrl();
  Mox::Ctrls::Get<LevelCtrl>()->SetHost(&host);
  EXPECT_EQ(engine::TextSize::Scale(), SettingsCtrl::kLargeTextScale);
  EXPECT_TRUE(engine::Motion::Reduced());
  auto* again = Open<SettingView>("SettingView");
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(On(again, "TextSize"));
  EXPECT_TRUE(On(again, "Motion"));
  EXPECT_FALSE(On(again, "Marks"));

  Tap(again, "Panel/TextSize/Toggle");
  Tap(again, "Panel/Motion/Toggle");
  EXPECT_EQ(engine::TextSize::Scale(), 1.0f);
  EXPECT_FALSE(engine::Motion::Reduced());
}

TEST_F(SettingViewTest, LinksOpenTheShippedDocumentsAndAMailDraft) {
  auto* view = Open<SettingView>("SettingView");
  ASSERT_NE(view, nullptr);
  Tap(view, "Panel/BtnPrivacy");
  RunFrames(0.6);
  Tap(view, "Panel/BtnAgreement");
  RunFrames(0.6);
  Tap(view, "Panel/BtnContact");
  RunFrames(0.6);
  // The links table names the documents under Legal/, opened as files; the mail goes to its
  // address.
  ASSERT_EQ(feature->urls.size(), 2u);
  EXPECT_EQ(feature->urls[0], view->links().privacyPolicy);
  EXPECT_EQ(feature->urls[1], view->links().userAgreement);
  for (const auto& [url, file] : {std::pair{feature->urls[0], "/Legal/PrivacyPolicy.html"},
                                  std::pair{feature->urls[1], "/Legal/UserAgreement.html"}}) {
    EXPECT_EQ(url.rfind("file:///", 0), 0u) << url;
    EXPECT_TRUE(url.ends_with(file)) << url;
    EXPECT_TRUE(std::filesystem::is_regular_file(url.substr(7))) << url;
  }
  EXPECT_EQ(feature->mails, std::vector<std::string>{"support@bingo.example"});
  EXPECT_EQ(Toasts(), std::vector<std::string>{}) << "links that open say nothing";

  Tap(view, "Panel/BtnClose");
  RunFrames(0.5);
  EXPECT_FALSE(Mox::UIManager::Instance().IsOpen("SettingView"));
}

TEST_F(SettingViewTest, ALinkThatCannotBeOpenedSaysSoInTheLanguage) {
  feature->linksOpen = false;
  struct Case {
    const char* language;
    const char* link;
    const char* toast;
  };
  const Case cases[] = {
      {"English", "Panel/BtnPrivacy", "This link can't be opened on this device."},
      {"Portuguese", "Panel/BtnAgreement", "Não foi possível abrir este link neste aparelho."},
      {"Indonesian", "Panel/BtnContact", "Aplikasi email tidak dapat dibuka. Kirim email ke support@bingo.example"},
      {"Thai", "Panel/BtnPrivacy", "ไม่สามารถเปิดลิงก์นี้ในอุปกรณ์นี้ได้"},
      {"Chinese", "Panel/BtnContact", "无法打开邮件应用，请发送邮件至 support@bingo.example"},
  };
  auto* view = Open<SettingView>("SettingView");
  ASSERT_NE(view, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    Mox::LanguageManager::Instance().ChangeLanguage(c.language);
    RunFrames(3);  // the toasts before have gone
    ASSERT_EQ(Toasts(), std::vector<std::string>{});
    Tap(view, c.link);
    RunFrames(0.3);
    EXPECT_EQ(Toasts(), std::vector<std::string>{c.toast});
  }
}

}  // namespace

namespace {

// The language choice, with a device that says Thai and an SDK whose first run kept Thai.
class SettingLanguageTest : public SettingViewTest {
 protected:
  void SetUp() override {
    Mox::SystemLanguage::SetOverride("Thai");
    Mox::SDK::LanguagesTool::SetSystemLanguageSource([] { return std::string("Thai"); });
    SettingViewTest::SetUp();
    if (HasFatalFailure()) return;
    NewRun();
  }
  void TearDown() override {
    Mox::SDK::LanguagesTool::ResetInstance();
    Mox::SDK::LanguagesTool::SetSystemLanguageSource(nullptr);
    Mox::SystemLanguage::SetOverride(std::nullopt);
    SettingViewTest::TearDown();
  }
  // Both language services start again as a new run of the program would, on the same store.
  static void NewRun() {
    Mox::LanguageManager::Instance().Dispose();
    Mox::LanguageManager::Instance().Initialize();
    Mox::SDK::LanguagesTool::ResetInstance();
    Mox::SDK::LanguagesTool::Instance().Initialize();
  }
  static std::string Game() { return Mox::LanguageManager::Instance().languageType(); }
  static std::string Sdk() { return Mox::SDK::LanguagesTool::Instance().languageType(); }
  static std::string ButtonText(const SettingView* view) {
    return view->Owner()->Find("Panel/Language/BtnLanguage/Text")->GetComponent<engine::Label>()->GetText();
  }
};

}  // namespace

TEST_F(SettingLanguageTest, EachTapMovesGameAndSdkToTheNextLanguage) {
  auto* view = Open<SettingView>("SettingView");
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(Game(), "Thai");
  EXPECT_EQ(ButtonText(view), "ไทย") << "the button names the current language in itself";
  struct Step {
    const char* language;
    const char* button;
    const char* cash;  // one unit of cash in the SDK's language
  };
  const Step steps[] = {{"Chinese", "中文", "¥7.00"},
                        {"English", "English", "$1.00"},
                        {"Portuguese", "Português", "R$5.00"},
                        {"Indonesian", "Bahasa Indonesia", "16000.00Rp"},
                        {"Thai", "ไทย", "฿35.00"}};
  for (const Step& s : steps) {
    RunFrames(0.5);  // an animated button takes one tap in half a second
    Tap(view, "Panel/Language/BtnLanguage");
    EXPECT_EQ(Game(), s.language);
    EXPECT_EQ(Sdk(), s.language);
    EXPECT_EQ(ButtonText(view), s.button);
    EXPECT_EQ(Mox::SDK::MoxUnitFormat::ToCash(1_cash, true), s.cash) << s.language;
  }
}

TEST_F(SettingLanguageTest, TheChoiceIsKeptForTheGameAndTheSdkOnLaterRuns) {
  // Without a choice the device decides each run for the game, the first run for the SDK.
  Mox::SystemLanguage::SetOverride("Chinese");
  NewRun();
  EXPECT_EQ(Game(), "Chinese");
  EXPECT_EQ(Sdk(), "Thai") << "the SDK keeps its first run's language until a choice is made";

  auto* view = Open<SettingView>("SettingView");
  ASSERT_NE(view, nullptr);
  Tap(view, "Panel/Language/BtnLanguage");  // Chinese -> English
  ASSERT_EQ(Game(), "English");
  EXPECT_EQ(engine::Preferences::GetString(Mox::LanguageManager::LanguageChoiceKey), "English");

  Mox::SystemLanguage::SetOverride("Portuguese");
  NewRun();
  EXPECT_EQ(Game(), "English") << "the choice beats the device";
  EXPECT_EQ(Sdk(), "English") << "texts and amounts agree";
  EXPECT_EQ(Mox::SDK::MoxUnitFormat::ToCash(1_cash, true), "$1.00");
}
