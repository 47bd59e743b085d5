// Program wiring and the frame loop.
#include "app/bingo/BingoApp.h"

#include "app/bingo/RendererFactory.h"
#include "engine/app/Application.h"
#include "engine/automation/AutomationDriver.h"
#include "engine/core/Log.h"
#include "engine/core/LogFile.h"
#include "engine/core/Random.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Time.h"
#include "engine/time/WallClock.h"
#include "engine/ui/UiSetup.h"
#include "framework/registry/Ctrls.h"
#include "game/launch/FirstScene.h"

#include <fmt/format.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <thread>

namespace {
// The step of a fast run in game time, and the pace of a real-time run.
constexpr double kFrameSeconds = 1.0 / 60.0;
// A headless run without a script runs the launch for this much game time.
constexpr double kUnscriptedRunSeconds = 20.0;
// Real-time pacing gives up catching up after falling this far behind.
constexpr double kMaxLagSeconds = 0.25;
}  // namespace

BingoApp::BingoApp(BingoOptions options) : options_(std::move(options)) {}

// The log was given a bare pointer to the file, so the sink must be taken out before logFile_ is
// destroyed with the other members.
BingoApp::~BingoApp() {
  engine::Log::Flush();
  if (logFile_) engine::Log::RemoveSink(logFile_.get());
}

// The option wins over the default folder. An empty result means there is no folder: the log file
// is then skipped and preferences stay in memory.
std::filesystem::path BingoApp::DataDir() const {
  return options_.dataDir.empty() ? engine::DefaultDataDir() : std::filesystem::path(options_.dataDir);
}

void BingoApp::SetUpLog() {
  const std::filesystem::path dir = DataDir();
  if (dir.empty()) return;
  logFile_ = engine::LogFile::Open(dir / "logs" / "bingo.log");
  if (logFile_) engine::Log::AddSink(logFile_.get());
}

bool BingoApp::SetUpPreferences() {
  const std::filesystem::path dir = DataDir();
  std::unique_ptr<engine::SqlitePreferenceStore> store;
  if (!dir.empty()) store = engine::SqlitePreferenceStore::Open(dir);
  if (store) {
    // The listener and the log line need the store, so both come before the move into Install
    // leaves this pointer null.
    if (options_.afterCommit) store->SetCommitListener(options_.afterCommit);
    engine::Log::Infof("bingo: preferences in {}", store->File().string());
    engine::Preferences::Install(std::move(store));
    return true;
  }
  // Still playable, but say plainly that nothing of this run will be kept.
  engine::Log::Errorf("bingo: no preference store in '{}'; this run's progress will not be kept", dir.string());
  engine::Preferences::Install(std::make_unique<engine::MemoryPreferenceStore>());
  return true;
}

// The seed is logged even when drawn at random, so that a run can be repeated by passing it as the
// option.
void BingoApp::SeedRandom() {
  uint64_t seed = 0;
  if (options_.seed) {
    seed = *options_.seed;
  } else {
    std::random_device device;
    // Each draw gives 32 bits. The first is widened before the shift and fills the upper half, the
    // second the lower half.
    seed = (static_cast<uint64_t>(device()) << 32) ^ device();
  }
  engine::Random::Shared().Seed(seed);
  engine::Log::Infof("bingo: random seed {}", seed);
}

// The option beats the environment variable; when neither is given, or the variable is empty, the
// offset is zero and the clock source is left alone.
bool BingoApp::SetUpWallClock() {
  int64_t seconds = 0;
  if (options_.wallClockOffset) {
    seconds = *options_.wallClockOffset;
  } else if (const char* env = std::getenv("BINGO_WALL_CLOCK_OFFSET"); env && *env) {
    char* end = nullptr;
    // strtoll reports overflow through errno and does not clear it on success, so an old error
    // must be reset first.
    errno = 0;
    const long long value = std::strtoll(env, &end, 10);
    // Refuses overflow, text without digits and trailing characters: "86400" moves the clock by a
    // day, "86400s" fails.
    if (errno != 0 || end == env || *end != '\0') {
      engine::Log::Errorf("bingo: BINGO_WALL_CLOCK_OFFSET '{}' is not a whole number of seconds", env);
      return false;
    }
    seconds = value;
  }
  // About 290 years either way keeps every time stamp in range.
  constexpr int64_t kMaxSeconds = int64_t{9'000'000'000};
  // Checked before the conversion to milliseconds, so the product stays within 9'000'000'000'000
  // and cannot overflow.
  if (seconds < -kMaxSeconds || seconds > kMaxSeconds) {
    engine::Log::Errorf("bingo: a wall-clock offset of {} s is out of range", seconds);
    return false;
  }
  if (seconds == 0) return true;
  const int64_t offsetMs = seconds * 1000;
  // The offset is captured by value because the source is called long after this function has
  // returned.
  engine::WallClock::SetSource([offsetMs] {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count() + offsetMs;
  });
  engine::Log::Infof("bingo: wall clock set {} s ahead", seconds);
  return true;
}

// Finish runs even after a failed Start, as it supplies the exit code and undoes whatever was set
// up.
int BingoApp::Run() {
  if (Start()) Loop(*app_);
  return Finish();
}

// A bad clock offset gives exit code 2, other failures 1. The order matters: the log file is
// attached before the seed is logged, and the generator is seeded before the application and first
// scene are built.
bool BingoApp::Start() {
  if (!SetUpWallClock()) {
    startCode_ = 2;
    return false;
  }
  if (!std::getenv("BINGO_LOG_LEVEL"))
    engine::Log::SetConsoleLevel(options_.verbose ? engine::LogLevel::Info : engine::LogLevel::Warning);
  if (!SetUpPreferences()) {
    startCode_ = 1;
    return false;
  }
  SetUpLog();
  SeedRandom();
  if (!StartApplication()) {
    startCode_ = 1;
    return false;
  }
  return true;
}

// A null app_ means that Start failed and startCode_ holds the result. The application is torn
// down first, while the preference store is still installed, and only then is the store flushed
// and closed.
int BingoApp::Finish() {
  const int code = app_ ? FinishApplication() : startCode_;
  engine::Preferences::Flush();
  engine::Preferences::Install(nullptr);  // closes the store
  engine::WallClock::SetSource(nullptr);
  return code;
}

// Each failure after app_ is made resets the controllers and then app_, so that Finish finds no
// application and returns the start code.
bool BingoApp::StartApplication() {
  std::unique_ptr<engine::ClockSource> clock;
  if (options_.fast)
    clock = std::make_unique<engine::SteppedClockSource>();
  else
    clock = std::make_unique<engine::RealClockSource>();
  app_ = std::make_unique<engine::Application>(std::move(clock));
  engine::Application& app = *app_;

  // Backends first: the UI finds the renderer when it is installed. The window event pump runs
  // ahead of the UI's input dispatch by its stage order.
  std::unique_ptr<engine::Renderer> renderer = CreateRenderer(options_);
  // The size is read before the renderer is moved into the application on the next line.
  app.GetScene().SetScreenSize(renderer->OutputSize());
  app.InstallService<engine::Renderer>(std::move(renderer));
  // The event pump before the UI, so events reach it in the frame they arrive. Headless runs
  // keep the recording audio backend.
  InstallWindowSystems(app, options_);
  engine::InstallUi(app);

  FirstSceneOptions sceneOptions;
  sceneOptions.serverUrl = options_.serverUrl;
  engine::SceneObject* scene = BuildFirstScene(sceneOptions);
  if (!scene) {
    fmt::print(stderr, "bingo: the first scene could not be built (see the log)\n");
    Mox::Ctrls::Reset();
    app_.reset();
    return false;
  }

  if (!options_.scriptFile.empty()) {
    auto& driver = app.Service<engine::AutomationDriver>();
    driver.screenshotDir = options_.screenshotDir;
    driver.quitAtEnd = true;
    if (!driver.LoadFile(options_.scriptFile)) {
      fmt::print(stderr, "bingo: {}\n", driver.Error());
      Mox::Ctrls::Reset();
      app_.reset();
      return false;
    }
    driver.Start();
  }
  // Without a script or frame limit, a run that draws nothing might have nobody to quit it, so
  // Done ends it by game time.
  limitedRun_ = options_.scriptFile.empty() && options_.frames == 0 &&
                (options_.headless || !app.FindService<engine::Renderer>()->Draws());
  return true;
}

// Done is asked twice: first so that a call after the end runs no frame, then so that the last
// frame itself reports false. With a limit of one frame, the first call runs it and returns false.
bool BingoApp::Frame() {
  if (!app_ || Done(*app_)) return false;
  if (options_.fast)
    app_->StepToNextDue(kFrameSeconds, 1.0);
  else
    app_->Tick();
  ++frames_;
  return !Done(*app_);
}

bool BingoApp::FastFrames(double budgetSeconds, const std::function<bool()>& yield) {
  using Clock = std::chrono::steady_clock;
  const auto end = Clock::now() + std::chrono::duration<double>(budgetSeconds);
  // At least one frame is tried even with a zero budget. The budget is checked only between
  // frames, so a slow frame can exceed it; yield may be empty and is asked only while time
  // remains.
  do {
    if (!Frame()) return false;
  } while (Clock::now() < end && !(yield && yield()));
  return true;
}

int BingoApp::FinishApplication() {
  engine::Application& app = *app_;
  // The controllers go while the services they leave (the event bus, the store) still exist,
  // not among the static objects at exit.
  Mox::Ctrls::Reset();

  int objects = 0;
  // Walks the scene tree with its own stack instead of recursion, to count the objects. This must
  // happen before app_ is reset, as must reading the exit code.
  std::vector<engine::SceneObject*> stack;
  stack.reserve(static_cast<size_t>(app.GetScene().RootCount()));
  for (int i = 0; i < app.GetScene().RootCount(); ++i) stack.push_back(app.GetScene().RootAt(i));
  while (!stack.empty()) {
    engine::SceneObject* o = stack.back();
    stack.pop_back();
    ++objects;
    for (int i = 0; i < o->ChildCount(); ++i) stack.push_back(o->Child(i));
  }
  fmt::print("bingo: {} frames, {:.2f} s game time, {} scene objects\n", frames_, engine::Time::time(), objects);
  int code = app.ExitCode();
  if (auto* driver = app.FindService<engine::AutomationDriver>(); driver && driver->Failed()) {
    fmt::print(stderr, "bingo: {}\n", driver->Error());
    // A failed script turns exit code 0 into 1 but keeps a nonzero code the application already
    // set.
    code = app.ExitCode() != 0 ? app.ExitCode() : 1;
  }
  app_.reset();
  return code;
}

bool BingoApp::Done(engine::Application& app) const {
  if (app.QuitRequested()) return true;
  // A frame limit of zero means no limit.
  if (options_.frames > 0 && frames_ >= options_.frames) return true;
  if (limitedRun_ && engine::Time::time() >= kUnscriptedRunSeconds) return true;
  return false;
}

void BingoApp::Loop(engine::Application& app) {
  using Clock = std::chrono::steady_clock;
  // A stepped clock needs no pacing, so frames follow each other without sleeping.
  if (options_.fast) {
    while (!Done(app)) {
      app.StepToNextDue(kFrameSeconds, 1.0);
      ++frames_;
    }
    return;
  }
  const auto frame = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kFrameSeconds));
  auto next = Clock::now();
  while (!Done(app)) {
    app.Tick();
    ++frames_;
    // The deadline advances by a fixed frame, not from the current time, so short delays are made
    // up: after a 30 ms frame the deadline has passed, sleep_until returns at once and the next
    // frame starts early.
    next += frame;
    const auto now = Clock::now();
    // After a 400 ms stall the loop is about 383 ms behind, over the 250 ms limit. Moving the
    // deadline to now avoids a burst of catch-up frames.
    if (now - next > std::chrono::duration<double>(kMaxLagSeconds))
      next = now;  // too far behind: start afresh
    else
      std::this_thread::sleep_until(next);
  }
}
