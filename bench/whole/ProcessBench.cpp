// Whole-process figures, each set beside the bare SDL2 program measured in the same run:
// start-up to an open main view (headless and offscreen, against the local server), the demo
// round offscreen (CPU and peak memory), and the simulator's levels per second on four cards,
// on one core and on all of them. Time is the child's CPU (user + system); the simulator on
// all cores is timed by the wall clock.
#include "Reference.h"
#include <benchmark/benchmark.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using whole::ProcessResult;
using whole::RunProcess;

// The local stand-in for the maker's server, started once on a free loopback port and stopped
// at exit.
class DevServer {
 public:
  static DevServer& Get() {
    static DevServer server;
    return server;
  }
  const std::string& Address() const { return address_; }
  ~DevServer() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }

 private:
  DevServer() {
    const std::string secrets = Secrets();
    if (secrets.empty()) return;
    const std::string dir = whole::ScratchDir("server");
    const std::string addressFile = dir + "/address";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, addressFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, (dir + "/log").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::string exe = MOX_DEVSERVER_EXE;
    std::vector<char*> args{exe.data(),
                            const_cast<char*>("--port"),
                            const_cast<char*>("0"),
                            const_cast<char*>("--secret-file"),
                            const_cast<char*>(secrets.c_str()),
                            nullptr};
    if (posix_spawn(&pid_, exe.c_str(), &actions, nullptr, args.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    if (pid_ <= 0) return;
    for (int i = 0; i < 200 && address_.empty(); ++i) {
      std::ifstream in(addressFile);
      std::string line;
      if (std::getline(in, line)) address_ = AddressIn(line);
      if (address_.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
  }
  // The first "http://" or "https://" address in a line, up to the next blank; empty when none.
  static std::string AddressIn(const std::string& line) {
    std::size_t at = std::string::npos;
    for (const char* scheme : {"http://", "https://"}) at = std::min(at, line.find(scheme));
    if (at == std::string::npos) return "";
    const std::size_t end = line.find_first_of(" \t\r\n", at);
    return line.substr(at, end == std::string::npos ? std::string::npos : end - at);
  }
  static std::string Secrets() {
    const std::string command = std::string(BINGO_SOURCE_DIR) + "/tools/make-dev-secret.sh";
    FILE* p = popen(command.c_str(), "r");
    if (!p) return "";
    char buffer[4096] = {};
    std::string out = fgets(buffer, sizeof buffer, p) ? buffer : "";
    pclose(p);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
  }
  pid_t pid_ = -1;
  std::string address_;
};

std::string WriteScript(const std::string& name, const std::string& text) {
  const std::string file = whole::ScratchDir("script") + "/" + name;
  std::ofstream(file) << text;
  return file;
}

// Runs the game with a script as a new player, once per iteration, and reports CPU and
// peak memory of the process against the bare program.
void RunGame(benchmark::State& state, bool headless, const std::string& script) {
  const auto& bare = whole::Bare();
  const std::string& server = DevServer::Get().Address();
  if (!bare.ok || server.empty()) {
    state.SkipWithError(!bare.ok ? "the bare SDL2 program did not run" : "mox-devserver did not start");
    return;
  }
  double cpu = 0, peak = 0;
  for (auto _ : state) {
    std::vector<std::string> argv{BINGO_EXE,          "--fast",
                                  "--seed",           "7",
                                  "--server",         server,
                                  "--data-dir",       whole::ScratchDir("data"),
                                  "--screenshot-dir", whole::ScratchDir("shots"),
                                  "--script",         script};
    if (headless) argv.insert(argv.begin() + 1, "--headless");
    const ProcessResult run = RunProcess(argv);
    if (!run.ok) {
      state.SkipWithError("the game's run failed");
      return;
    }
    state.SetIterationTime(run.cpuSeconds);
    cpu += run.cpuSeconds;
    peak = std::max(peak, run.peakMiB);
  }
  const double runs = static_cast<double>(state.iterations());
  whole::ReportAgainstBare(state, runs > 0 ? cpu / runs : 0, peak);
}

void BM_BareSdlFrameProcess(benchmark::State& state) {
  const auto& bare = whole::Bare();
  if (!bare.ok) {
    state.SkipWithError("the bare SDL2 program did not run");
    return;
  }
  double cpu = 0, peak = 0;
  for (auto _ : state) {
    const ProcessResult run = RunProcess(whole::BareCommand(1));
    state.SetIterationTime(run.cpuSeconds);
    cpu += run.cpuSeconds;
    peak = std::max(peak, run.peakMiB);
  }
  whole::ReportAgainstBare(state, cpu / static_cast<double>(state.iterations()), peak);
  state.counters["bare_frame_us"] = bare.frameSeconds * 1e6;
}
BENCHMARK(BM_BareSdlFrameProcess)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

const std::string kToMainView = "wait-view MainView 60\nquit\n";

void BM_StartupToMainViewHeadless(benchmark::State& state) {
  RunGame(state, true, WriteScript("startup.script", kToMainView));
}
BENCHMARK(BM_StartupToMainViewHeadless)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_StartupToMainViewOffscreen(benchmark::State& state) {
  RunGame(state, false, WriteScript("startup.script", kToMainView));
}
BENCHMARK(BM_StartupToMainViewOffscreen)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// A four-card level offscreen, ten seconds into it, with a screenshot of it (peak memory).
void BM_FourCardLevelOffscreen(benchmark::State& state) {
  RunGame(state, false,
          WriteScript(
              "level.script",
              "wait-view MainView 60\nplay-level 4\nwait-view LevelView 15\nwait 10\nscreenshot level.png\nquit\n"));
}
BENCHMARK(BM_FourCardLevelOffscreen)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

// The offscreen demo that ./run.sh plays: launch, main view, a level to its settlement, home.
void BM_DemoRoundOffscreen(benchmark::State& state) {
  RunGame(state, false, std::string(BINGO_SOURCE_DIR) + "/tools/demo.script");
}
BENCHMARK(BM_DemoRoundOffscreen)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

// bingo-sim on four cards: levels per second of the whole run (table loading included), and
// how many levels it plays in the time the bare program takes.
void BM_SimFourCards(benchmark::State& state) {
  const auto& bare = whole::Bare();
  if (!bare.ok) {
    state.SkipWithError("the bare SDL2 program did not run");
    return;
  }
  const int jobs = static_cast<int>(state.range(0));
  const int levels = jobs == 1 ? 4000 : 40000;
  double seconds = 0, cpu = 0, peak = 0;
  for (auto _ : state) {
    const ProcessResult run =
        RunProcess({BINGO_SIM_EXE, "--mode", "4", "--levels", std::to_string(levels), "--jobs", std::to_string(jobs),
                    "--no-progress", "--format", "json", "--resources", std::string(BINGO_SOURCE_DIR) + "/resources"});
    if (!run.ok) {
      state.SkipWithError("bingo-sim failed");
      return;
    }
    state.SetIterationTime(run.wallSeconds);
    seconds += run.wallSeconds;
    cpu += run.cpuSeconds;
    peak = std::max(peak, run.peakMiB);
  }
  const double runs = static_cast<double>(state.iterations());
  const double perSecond = seconds > 0 ? levels * runs / seconds : 0;
  whole::ReportAgainstBare(state, cpu / runs, peak);
  state.counters["levels_per_s"] = perSecond;
  state.counters["levels_per_bare_cpu"] = perSecond * bare.cpuSeconds;
  state.SetLabel(jobs == 0 ? "all cores" : "one core");
}
BENCHMARK(BM_SimFourCards)->Arg(1)->Arg(0)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace
