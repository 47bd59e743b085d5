// Automation scripts on a stepped clock: parsing, load-time checks, the built-in commands
// driving a small scene through the real input path, failures naming their line, and
// commands added by other layers.
#include "engine/app/Application.h"
#include "engine/automation/AutomationDriver.h"
#include "engine/core/Log.h"
#include "engine/input/InputDispatcher.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/UiSetup.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace engine;

// ---------------------------------------------------------------------------------------------
// Parsing
// ---------------------------------------------------------------------------------------------
TEST(AutomationScriptTest, SplitsWordsQuotesAndComments) {
  std::string error;
  auto s = AutomationScript::Parse(
      "# header\n\n  wait 1.5\r\ntap \"Root/My Button\"  # the big one\nscreenshot shots/a#1.png\npref\tkey\n", "t.txt",
      error);
  ASSERT_TRUE(s) << error;
  // An ASSERT, because the checks below index up to lines[3] and would read past the end of a
  // shorter vector.
  ASSERT_EQ(s->lines.size(), 4u);
  EXPECT_EQ(s->lines[0].number, 3);
  EXPECT_EQ(s->lines[0].command, "wait");
  EXPECT_EQ(s->lines[0].args, (std::vector<std::string>{"1.5"}));
  EXPECT_EQ(s->lines[1].args, (std::vector<std::string>{"Root/My Button"}));
  EXPECT_EQ(s->lines[2].args, (std::vector<std::string>{"shots/a#1.png"})) << "# inside a word is not a comment";
  EXPECT_EQ(s->lines[3].number, 6);
  EXPECT_EQ(s->lines[3].args, (std::vector<std::string>{"key"}));

  // A quote left open at the end of its line refuses the whole script, including the valid line
  // before it, and the error carries the file label and line as q.txt:2.
  EXPECT_FALSE(AutomationScript::Parse("wait 1\ntap \"Root/Open\n", "q.txt", error));
  EXPECT_NE(error.find("q.txt:2"), std::string::npos) << error;
}

// One row of the table below: a script with one fault, and the text that must turn up both in the
// driver's error and in the log.
struct LoadCase {
  const char* name;
  const char* script;
  const char* message;  // expected in the error, with the line number
};

class AutomationLoadTest : public ::testing::TestWithParam<LoadCase> {};

// Loading alone must refuse the script: the driver is never started. The capture is set up before
// LoadText so that it sees the message logged during the load.
TEST_P(AutomationLoadTest, RefusesBadScriptsNamingTheLine) {
  Application app{std::make_unique<SteppedClockSource>()};
  AutomationDriver driver;
  LogCapture log;
  EXPECT_FALSE(driver.LoadText(GetParam().script, "s.txt"));
  EXPECT_NE(driver.Error().find(GetParam().message), std::string::npos) << driver.Error();
  EXPECT_TRUE(log.Contains(GetParam().message));
  EXPECT_FALSE(driver.Loaded());
}

INSTANTIATE_TEST_SUITE_P(Cases, AutomationLoadTest,
                         ::testing::Values(LoadCase{"Unknown", "wait 1\n# c\nclick Root/Play\n",
                                                    "s.txt:3: unknown command 'click'"},
                                           LoadCase{"TooFew", "tap\n", "s.txt:1: usage: tap PATH"},
                                           LoadCase{"TooMany", "quit now\n", "s.txt:1: usage: quit"},
                                           LoadCase{"NotSeconds", "\nwait soon\n", "s.txt:2: 'soon' is not a number"},
                                           LoadCase{"NegativeSeconds", "wait -1\n", "s.txt:1:"},
                                           LoadCase{"BadTimeout", "wait-object A/B 1x\n", "s.txt:1: '1x'"},
                                           LoadCase{"AbsurdWait", "wait 2\nwait 1e308\n", "s.txt:2: '1e308'"},
                                           LoadCase{"InfiniteWait", "wait inf\n", "s.txt:1: 'inf'"},
                                           LoadCase{"NotANumberWait", "wait nan\n", "s.txt:1: 'nan'"},
                                           LoadCase{"AbsurdTimeout", "wait-object A/B 1e9\n", "s.txt:1: '1e9'"}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(AutomationLoad, WaitsUpToADayAreAccepted) {
  Application app{std::make_unique<SteppedClockSource>()};
  AutomationDriver driver;
  // The limit includes its end: 86400 is 24 * 60 * 60 seconds, and zero is accepted too. A/B
  // doesn't exist here, which doesn't matter, since loading checks the form of a line and not the
  // scene.
  EXPECT_TRUE(driver.LoadText("wait 0\nwait 86400\nwait-object A/B 86400\n", "s.txt")) << driver.Error();
}

TEST(AutomationLoad, MissingFileIsAnError) {
  AutomationDriver driver;
  LogCapture log;
  // A file that can't be read gives a false return and a log entry with the path, so a caller has
  // to check the result before starting the driver.
  EXPECT_FALSE(driver.LoadFile("/nonexistent/dir/script.txt"));
  EXPECT_TRUE(log.Contains("/nonexistent/dir/script.txt"));
}

// ---------------------------------------------------------------------------------------------
// Running
// ---------------------------------------------------------------------------------------------
namespace {

// Stands in for a renderer with a window: it notes each requested path and reports success without
// writing a file, so tests can check where a picture would have gone.
class ShotRenderer final : public Renderer {
 public:
  std::vector<std::string> saved;
  void Draw(const DrawList&) override {}
  bool SaveScreenshot(const std::string& path) override {
    saved.push_back(path);
    return true;
  }
  std::optional<Vec2> SpriteSize(std::string_view) override { return std::nullopt; }
  Vec2 OutputSize() const override { return {720, 1280}; }
  bool Draws() const override { return true; }
};

// The order around a test matters: the app member is built first, then SetUp swaps in the
// preference store; TearDown swaps it back before the app is destroyed.
class AutomationRunTest : public ::testing::Test {
 protected:
  // Install hands back the store it replaces. Keeping it here lets the test write preferences
  // without touching what was installed before.
  void SetUp() override { previousPrefs = Preferences::Install(std::make_unique<MemoryPreferenceStore>()); }
  // Moves the earlier store back in; the in-memory one returned by this call is dropped at once,
  // and the values the test stored go with it.
  void TearDown() override { Preferences::Install(std::move(previousPrefs)); }

  // A canvas with a Play button that reveals "Root/Done" and stores a count, and a popup
  // canvas above it that starts hidden.
  void BuildScene(bool withShotRenderer = false) {
    // The app owns the renderer and shots only borrows it. Without the flag shots stays null, so
    // only a test that passes true may use it.
    if (withShotRenderer) shots = &app.InstallService<Renderer>(std::make_unique<ShotRenderer>());
    InstallUi(app);
    SceneObject* root = SceneObject::Create("Root");
    root->AddComponent<Canvas>();
    root->AddComponent<GraphicRaycaster>();
    SceneObject* play = SceneObject::Create("Play", root);
    play->Transform().sizeDelta = {200, 100};
    play->AddComponent<Image>();
    auto* button = play->AddComponent<Button>();
    done = SceneObject::Create("Done", root);
    done->SetActive(false);
    // A local copy, so that the lambda captures the object's pointer by value instead of reaching
    // through the fixture when the click comes.
    SceneObject* d = done;
    button->Listen(button->onClick, [d] {
      d->SetActive(true);
      // A missing count reads as 0, so the first click stores 1 and the second 2.
      Preferences::SetInt("plays", Preferences::GetInt("plays") + 1);
    });
    popup = SceneObject::Create("Popup");
    // The higher order puts this canvas in front of Root once it is shown, so its Cover is hit
    // before the Play button.
    popup->AddComponent<Canvas>()->sortingOrder = 10;
    popup->AddComponent<GraphicRaycaster>();
    SceneObject* cover = SceneObject::Create("Cover", popup);
    // Stretched over the whole canvas, so the cover hides Play wherever the button is laid out.
    cover->Transform().SetStretch();
    cover->AddComponent<Image>();
    popup->SetActive(false);
  }

  // Runs the script the way `bingo --fast` does, to its end (bounded).
  int Run(const char* script) {
    auto& driver = app.Service<AutomationDriver>();
    // Set before Start, so that no printed line is missed; the lines are collected in order for
    // comparison.
    driver.output = [this](std::string_view line) { printed.emplace_back(line); };
    driver.screenshotDir = "shots";
    // An EXPECT, since the ASSERT macros return without a value and can't be used in a function
    // that returns int.
    EXPECT_TRUE(driver.LoadText(script, "run.txt")) << driver.Error();
    driver.Start();
    // Each step jumps to the next moment something is due, so long waits cost few steps. The cap
    // turns a script that never ends into a failed test instead of a hang.
    for (int i = 0; i < 100000 && !app.QuitRequested(); ++i) app.StepToNextDue();
    EXPECT_TRUE(app.QuitRequested()) << "the script ends the run";
    return app.ExitCode();
  }
  // For checks after Run: the service keeps its error and finished state once the script has
  // ended.
  const AutomationDriver& Driver() { return app.Service<AutomationDriver>(); }

  // The store that was installed before the test, owned here between SetUp and TearDown.
  std::unique_ptr<PreferenceStore> previousPrefs;
  // Runs on a stepped clock, so game time moves with the steps in Run and not with real time.
  Application app{std::make_unique<SteppedClockSource>()};
  SceneObject* done = nullptr;
  SceneObject* popup = nullptr;
  ShotRenderer* shots = nullptr;
  std::vector<std::string> printed;
};

}  // namespace

TEST_F(AutomationRunTest, TapByPathChangesStateAndThePrefIsPrinted) {
  BuildScene();
  // Stored directly, before the script runs, to show that pref reads the same store the game code
  // writes to.
  Preferences::SetString("name", "Ann");
  const int code =
      Run("wait 30\n"
          "expect-object Root/Play\n"
          "tap Root/Play\n"
          "expect-object Root/Done\n"
          "tap Root/Play\n"
          "pref plays\n"
          "pref name\n"
          "pref nothing\n");
  EXPECT_EQ(code, 0) << Driver().Error();
  EXPECT_TRUE(Driver().Finished());
  EXPECT_TRUE(done->ActiveSelf());
  EXPECT_GE(Time::time(), 30.0) << "the wait passes in game time";
  // At 60 frames a second a 30 second wait would take 1800 frames; staying under 100 shows that
  // the clock jumped.
  EXPECT_LT(Time::frameCount(), 100) << "a stepped run jumps over waits";
  // Two taps give plays = 2, so the button still works after Done appears. A key without a value
  // is printed as not set and doesn't fail the script.
  EXPECT_EQ(printed, (std::vector<std::string>{"pref plays = 2", "pref name = Ann", "pref nothing (not set)"}));
}

TEST_F(AutomationRunTest, FailedExpectationExitsNonZeroNamingTheLine) {
  BuildScene();
  LogCapture log;
  const int code = Run("wait 1\n\nexpect-object Root/Done\ntap Root/Play\n");
  EXPECT_EQ(code, 1);
  EXPECT_TRUE(Driver().Failed());
  // The object exists but is hidden, and the error says so; a path that leads nowhere gives
  // "object not found" instead.
  EXPECT_EQ(Driver().Error(), "script run.txt:3: expect-object 'Root/Done': object inactive");
  EXPECT_TRUE(log.Contains("run.txt:3"));
  EXPECT_FALSE(done->ActiveSelf()) << "nothing after the failure runs";
}

TEST_F(AutomationRunTest, TapOnACoveredObjectFails) {
  BuildScene();
  popup->SetActive(true);
  // The tap goes through the same hit test as a finger: with the popup in front, Cover takes the
  // hit, and the command fails naming it instead of clicking Play behind it.
  EXPECT_EQ(Run("tap Root/Play\n"), 1);
  EXPECT_NE(Driver().Error().find("run.txt:1: tap 'Root/Play': covered by 'Popup/Cover'"), std::string::npos)
      << Driver().Error();
  EXPECT_FALSE(done->ActiveSelf());
}

TEST_F(AutomationRunTest, TapOnAMissingObjectFails) {
  BuildScene();
  EXPECT_EQ(Run("tap Root/Nope\n"), 1);
  EXPECT_NE(Driver().Error().find("tap 'Root/Nope': object not found"), std::string::npos) << Driver().Error();
}

namespace {
// The coroutine keeps only the raw pointer while it waits, so the object has to live until the
// delay is over.
Routine ShowLater(SceneObject* o, double seconds) {
  co_await WaitSeconds(seconds);
  o->SetActive(true);
}
}  // namespace

TEST_F(AutomationRunTest, WaitObjectWaitsInGameTimeUpToItsTimeout) {
  BuildScene();
  // Started before Run, whose steps drive both this routine and the script, so the two share one
  // game clock.
  app.Routines().Start(ShowLater(done, 4), nullptr);
  EXPECT_EQ(Run("wait-object Root/Done 5\nwait-object Root/Missing 2\n"), 1);
  EXPECT_TRUE(done->ActiveSelf());
  EXPECT_NE(Driver().Error().find("run.txt:2: wait-object 'Root/Missing': still not found after 2 s"),
            std::string::npos)
      << Driver().Error();
  // Done appears at 4 s, within the first line's 5 s limit, and the script moves on at once. The
  // second line then uses up its 2 s, and 4 + 2 gives 6. Had the first line waited out its limit,
  // the run would end near 7.
  EXPECT_NEAR(Time::time(), 6.0, 0.1);
}

TEST_F(AutomationRunTest, ScreenshotNeedsARendererThatDraws) {
  // Built without the flag, so no ShotRenderer is installed and the screenshot has nothing to take
  // a picture from.
  BuildScene();
  LogCapture log;
  EXPECT_EQ(Run("screenshot first.png\n"), 1);
  EXPECT_TRUE(log.Contains("needs a renderer"));
  EXPECT_NE(Driver().Error().find("run.txt:1: screenshot"), std::string::npos);
}

TEST_F(AutomationRunTest, ScreenshotGoesToTheScreenshotDir) {
  const testsupport::TempDir folder("bingo-shots");
  const auto dir = folder.Path() / "shots";
  BuildScene(true);
  // Run isn't used here because it sets the folder to the relative "shots"; this test needs one
  // inside its own temporary folder.
  app.Service<AutomationDriver>().screenshotDir = dir.string();
  auto& driver = app.Service<AutomationDriver>();
  driver.output = [this](std::string_view line) { printed.emplace_back(line); };
  ASSERT_TRUE(driver.LoadText("screenshot views/main.png\nquit\n", "run.txt"));
  driver.Start();
  for (int i = 0; i < 1000 && !app.QuitRequested(); ++i) app.StepToNextDue();
  EXPECT_EQ(app.ExitCode(), 0) << driver.Error();
  ASSERT_EQ(shots->saved.size(), 1u);
  // The path in the script is joined to the folder with its own subfolder kept, giving
  // views/main.png below dir.
  EXPECT_EQ(shots->saved[0], (dir / "views/main.png").string());
  // ShotRenderer writes nothing and the test made no such folder, so the command itself must have
  // created views before asking for the picture.
  EXPECT_TRUE(std::filesystem::is_directory(dir / "views"));
  std::filesystem::remove_all(dir);
}

TEST_F(AutomationRunTest, QuitStopsTheScriptThere) {
  BuildScene();
  // Quitting is a success, with exit code 0. The tap on the second line would have activated Done.
  EXPECT_EQ(Run("quit\ntap Root/Play\n"), 0);
  EXPECT_FALSE(done->ActiveSelf());
}

namespace {
// Prints one number per frame. Both parameters are references, so the context and the line must
// outlive the suspended coroutine. The check registered with the command refuses anything but
// digits at load, before stoi sees it.
Routine RunCount(AutomationContext& ctx, const AutomationLine& line) {
  const int n = std::stoi(line.args[0]);
  for (int i = 1; i <= n; ++i) {
    ctx.Print(fmt::format("count {}", i));
    co_await NextFrame();
  }
  // A count of 0 skips the loop and ends here, giving the test a failure that comes from running a
  // line, not from loading it.
  if (n == 0) ctx.Fail("nothing to count");
}
}  // namespace

TEST_F(AutomationRunTest, OtherLayersAddCommands) {
  // Registration has to come before the load, since that is when unknown names are refused. The
  // check returns an empty string to accept a line, or the reason for refusing it.
  AutomationCommands::Global().Register({"count", "count N", 1, 1,
                                         [](const AutomationLine& l) {
                                           return l.args[0].find_first_not_of("0123456789") == std::string::npos
                                                      ? std::string{}
                                                      : "N must be a count";
                                         },
                                         RunCount});
  BuildScene();
  EXPECT_EQ(Run("count 3\ncount 0\n"), 1);
  EXPECT_EQ(printed, (std::vector<std::string>{"count 1", "count 2", "count 3"}));
  EXPECT_EQ(Driver().Error(), "script run.txt:2: nothing to count");
  // A second driver knows the command without registering it again: commands belong to the global
  // registry, not to one driver. The refusal now comes at load, with file and line put before the
  // check's own text.
  AutomationDriver other;
  EXPECT_FALSE(other.LoadText("count x\n", "o.txt"));
  EXPECT_NE(other.Error().find("o.txt:1: N must be a count"), std::string::npos);
}

TEST_F(AutomationRunTest, TypeWithoutAFocusedInputFails) {
  BuildScene();
  // The scene has no text input at all, so typing must fail and not drop the text silently.
  EXPECT_EQ(Run("type early\n"), 1);
  EXPECT_NE(Driver().Error().find("run.txt:1: type: no text input has focus"), std::string::npos) << Driver().Error();
}

TEST_F(AutomationRunTest, TypeGoesToTheFocusedInput) {
  BuildScene();
  SceneObject* field = SceneObject::Create("Field", SceneObject::FindPath("Root"));
  // Moved 300 up, more than the height of either object (80 and 100), so Field and Play don't
  // overlap and the tap lands on Field.
  field->Transform().anchoredPosition = {0, 300};
  field->Transform().sizeDelta = {300, 80};
  field->AddComponent<Image>();
  auto* input = field->AddComponent<TextInput>();
  std::vector<std::string> ended;
  // Captures the local vector by reference; the event fires inside Run, while the vector still
  // exists.
  input->Listen(input->onEndEdit, [&](const std::string& t) { ended.push_back(t); });
  // The tap gives the field its focus, which type depends on. The quotes keep the space inside one
  // argument.
  EXPECT_EQ(Run("tap Root/Field\ntype \"Ann Lee\"\n"), 0) << Driver().Error();
  EXPECT_EQ(input->GetText(), "Ann Lee");
  EXPECT_FALSE(input->IsFocused()) << "typing ends with a submit";
  // Exactly one entry: the edit ends once for the whole text, not once per character.
  EXPECT_EQ(ended, std::vector<std::string>{"Ann Lee"});
}
