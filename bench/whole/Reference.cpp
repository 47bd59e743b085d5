// The bare SDL2 reference program and the child-process runner.
#include "Reference.h"

#include "engine/sdl/SdlFonts.h"
#include "tests/support/TempDir.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

// Runs a command as a child process under GNU time, measures its CPU, wall time and peak memory,
// and sets such figures beside the bare SDL2 program. RunProcess does the measuring; Bare feeds it
// the commands from BareCommand, and ReportAgainstBare divides a caller's figures by the result.
// The reference is kept in a function static, so one set of bare runs serves the whole process.
// Scratch folders made along the way, two for each RunProcess call, collect in another static and
// go only at exit.
extern char** environ;

namespace whole {

namespace fs = std::filesystem;

namespace {

// Sorts its own copy, so the caller's order stays. An even count gives the upper middle value, not
// a mean: {1, 2, 3, 4} yields 3. Empty input yields 0.
double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

struct ScratchDirs {
  std::vector<fs::path> dirs;
  ~ScratchDirs() {
    // The error_code overload reports a failed removal without throwing, which matters inside a
    // destructor.
    std::error_code ec;
    for (const auto& d : dirs) fs::remove_all(d, ec);
  }
};
ScratchDirs& Scratch() {
  static ScratchDirs dirs;
  return dirs;
}

}  // namespace

std::string ScratchDir(const std::string& name) {
  fs::path dir = testsupport::MakeTempDir("bingo-bench-" + name);
  Scratch().dirs.push_back(dir);
  return dir.string();
}

ProcessResult RunProcess(const std::vector<std::string>& argv) {
  ProcessResult result;
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string_view entry(*e);
    // An inherited SDL_AUDIODRIVER must go too, or the environment would hold two entries and
    // which one the child reads would be uncertain.
    if (entry.starts_with("DISPLAY=") || entry.starts_with("WAYLAND_DISPLAY=") || entry.starts_with("SDL_AUDIODRIVER="))
      continue;
    env.emplace_back(entry);
  }
  env.emplace_back("SDL_AUDIODRIVER=dummy");
  // The peak memory comes from GNU time: a child spawned from this process starts with this
  // process's high-water mark, one forked from the small time process does not.
  const std::string rssFile = ScratchDir("rss") + "/maxrss";
  // posix_spawn does not search PATH, hence the absolute path.
  std::vector<std::string> command = {"/usr/bin/time", "-o", rssFile, "-f", "%M"};
  command.insert(command.end(), argv.begin(), argv.end());
  // These arrays point into the strings of `command` and `env`, so neither vector may change from
  // here until the spawn.
  std::vector<char*> args, envp;
  for (const auto& a : command) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);

  const std::string outFile = ScratchDir("out") + "/stdout";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return result;
  int status = 0;
  rusage usage{};
  // The usage covers the time process and the command it waited for, so the CPU figure includes
  // the small cost of the wrapper.
  if (wait4(pid, &status, 0, &usage) != pid) return result;
  result.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; };
  result.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
  double kib = 0;
  std::ifstream rss(rssFile);
  // GNU time passes on the command's exit code. A missing or unreadable memory figure also counts
  // as failure; %M is in KiB, so 51200 becomes 50 MiB.
  result.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && (rss >> kib) && kib > 0;
  result.peakMiB = kib / 1024.0;
  std::ifstream in(outFile);
  std::stringstream text;
  text << in.rdbuf();
  result.output = text.str();
  return result;
}

std::vector<std::string> BareCommand(int frames) {
  const auto fonts = engine::SdlFonts::FindDefaultFiles();
  return {BINGO_BARE_SDL_EXE, std::to_string(frames), fonts.empty() ? std::string() : fonts.front().string()};
}

const Reference& Bare() {
  static const Reference reference = [] {
    Reference r;
    std::vector<double> cpu, peak;
    for (int i = 0; i < 7; ++i) {
      ProcessResult p = RunProcess(BareCommand(1));
      // A failure here is cached like a success: later calls get the same reference with `ok`
      // false and zero figures, without another try.
      if (!p.ok) return r;
      cpu.push_back(p.cpuSeconds);
      peak.push_back(p.peakMiB);
    }
    ProcessResult frames = RunProcess(BareCommand(300));
    double ns = 0;
    if (!frames.ok || std::sscanf(frames.output.c_str(), "frame_ns %lf", &ns) != 1) return r;
    r.cpuSeconds = Median(cpu);
    r.peakMiB = Median(peak);
    r.frameSeconds = ns * 1e-9;
    r.ok = r.cpuSeconds > 0 && r.frameSeconds > 0;
    return r;
  }();
  return reference;
}

void ReportAgainstBare(benchmark::State& state, double cpuSeconds, double peakMiB) {
  const Reference& bare = Bare();
  state.counters["cpu_ms"] = cpuSeconds * 1e3;
  state.counters["peak_MiB"] = peakMiB;
  state.counters["bare_cpu_ms"] = bare.cpuSeconds * 1e3;
  state.counters["bare_peak_MiB"] = bare.peakMiB;
  // An unmeasured reference gives a ratio of 0 instead of a division by zero.
  state.counters["x_bare_cpu"] = bare.cpuSeconds > 0 ? cpuSeconds / bare.cpuSeconds : 0;
  state.counters["x_bare_peak"] = bare.peakMiB > 0 ? peakMiB / bare.peakMiB : 0;
}

}  // namespace whole
