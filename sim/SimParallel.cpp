// Child processes of the simulator.
#include "sim/SimParallel.h"

#include "engine/assets/Assets.h"
#include "engine/core/JsonRecord.h"
#include "game/common/Constant.h"
#include "game/common/config/ConfigManager.h"
#include "scratch/MoxScratchCardConfig.h"
#include "sdk/slot/MoxSlotConfig.h"

#include "sim/SimRecordBytes.h"
#include <fmt/format.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <new>
#include <optional>
#include <poll.h>
#include <sstream>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

std::vector<SimTask> MakeSimTasks(const SimOptions& options, size_t variants, const std::vector<bool>& skip) {
  std::vector<SimTask> tasks;
  const int per = BlockLevels(options);
  for (size_t v = 0; v < variants; ++v)
    for (LevelMode mode : options.modes) {
      if (v < skip.size() && skip[v]) continue;
      int done = 0;
      for (int block = 0; block < BlockCount(options); ++block) {
        const int levels = std::min(per, options.levels - done);
        tasks.push_back({v, mode, block, levels});
        done += levels;
      }
    }
  return tasks;
}

namespace {

// What a worker tells the parent through the pipe (one write each, well under the size a
// pipe writes at once).
struct WorkerNote {
  enum Kind : int32_t { Started, Finished, Leaving };
  int32_t pid = 0;
  int32_t kind = Started;
  uint64_t task = 0;
};

void Tell(int fd, WorkerNote note) {
  while (write(fd, &note, sizeof note) < 0 && errno == EINTR) {
  }
}

// A worker's whole life: on the tables of its variant, loaded by the parent before the fork,
// it plays the variant's blocks that no other worker has taken, one after another (each a
// fresh player, as in one process), writes each record, and leaves without running the
// parent's exit handlers. It takes no new block once the run is stopped.
[[noreturn]] void RunWorker(const SimOptions& options, const fs::path& root, const std::vector<SimTask>& tasks,
                            const std::vector<size_t>& mine, std::atomic<uint32_t>& taken,
                            const std::atomic<uint32_t>& stop, int fd, const std::function<fs::path(size_t)>& out) {
  engine::Assets::SetRoot(root);  // the tables loaded on first use come from the variant's folder too
  const int32_t self = static_cast<int32_t>(getpid());
  for (;;) {
    if (stop.load()) break;
    const uint32_t k = taken.fetch_add(1);
    if (k >= mine.size()) break;
    const size_t i = mine[k];
    Tell(fd, {self, WorkerNote::Started, i});
    Simulator simulator(options);
    const auto stats = simulator.RunBlock(tasks[i].mode, tasks[i].block, tasks[i].levels);
    if (!stats) _exit(1);
    std::ofstream file(out(i), std::ios::trunc | std::ios::binary);
    const std::string bytes = simbytes::ToBytes(*stats);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    file.close();
    if (!file) _exit(1);
    Tell(fd, {self, WorkerNote::Finished, i});
  }
  Tell(fd, {self, WorkerNote::Leaving, 0});
  _exit(0);
}

std::optional<ModeStats> ReadResult(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  ModeStats stats;
  if (!in || !simbytes::FromBytes(bytes.view(), stats)) return std::nullopt;
  return stats;
}

}  // namespace

std::optional<std::vector<ModeStats>> RunSimTasks(const SimOptions& options, const std::vector<fs::path>& roots,
                                                  const std::vector<std::string>& labels,
                                                  const std::vector<SimTask>& tasks,
                                                  const std::function<void(size_t)>& progress,
                                                  const std::function<void(size_t, ModeStats&&)>& take) {
  std::string pattern = (fs::temp_directory_path() / "bingo-sim-runs-XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    fmt::print(stderr, "bingo-sim: cannot make a folder for the runs\n");
    return std::nullopt;
  }
  const fs::path dir(pattern);
  const auto resultFile = [&](size_t i) { return dir / fmt::format("task-{}.json", i); };
  std::fflush(stdout);
  std::fflush(stderr);

  // The game (and SDK) tables of the variant whose blocks start next are loaded here once, and every
  // child inherits them with the fork instead of loading them again. A variant's tables are
  // loaded when its first block starts; children of the one before keep their own copy.
  const fs::path rootBefore = engine::Assets::Root();
  std::optional<size_t> loaded;
  const auto loadTables = [&](size_t variant) {
    if (loaded == variant) return true;
    loaded.reset();
    engine::Assets::SetRoot(roots[variant]);
    if (!ConfigManager::Instance().Initialize()) return false;
    // The SDK tables the simulated player's features read, from the same folder (a child
    // whose table is missing tries again and says so, as without this).
    Mox::SDK::MoxScratchCardConfig::ResetInstance();
    Mox::SDK::MoxScratchCardConfig::Instance().Initialize();
    Mox::SDK::MoxSlotConfig::ResetInstance();
    Mox::SDK::MoxSlotConfig::Instance().Initialize();
    loaded = variant;
    return true;
  };

  // Each variant's blocks, and in memory the workers share: how many of them the variant's
  // workers have taken, and the stop flag.
  std::vector<std::vector<size_t>> byVariant(roots.size());
  for (size_t i = 0; i < tasks.size(); ++i) byVariant[tasks[i].variant].push_back(i);
  const size_t sharedBytes = sizeof(std::atomic<uint32_t>) * (roots.size() + 1);
  void* shared = mmap(nullptr, sharedBytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  int pipeFds[2] = {-1, -1};
  if (shared == MAP_FAILED || pipe(pipeFds) != 0) {
    fmt::print(stderr, "bingo-sim: cannot set up the processes: {}\n", std::strerror(errno));
    if (shared != MAP_FAILED) munmap(shared, sharedBytes);
    std::error_code ec;
    fs::remove_all(dir, ec);
    engine::Assets::SetRoot(rootBefore);
    return std::nullopt;
  }
  auto* taken = static_cast<std::atomic<uint32_t>*>(shared);
  for (size_t v = 0; v <= roots.size(); ++v) new (&taken[v]) std::atomic<uint32_t>(0);
  std::atomic<uint32_t>& stop = taken[roots.size()];
  fcntl(pipeFds[0], F_SETFL, fcntl(pipeFds[0], F_GETFL) | O_NONBLOCK);

  struct Worker {
    size_t variant = 0;
    std::optional<size_t> task;  // the block it is playing
  };
  std::map<pid_t, Worker> running;
  // The results written (a worker said so), and the first not yet read.
  std::vector<char> done(tasks.size(), 0);
  size_t next = 0;
  std::optional<std::vector<ModeStats>> results;
  results.emplace();
  std::vector<int> workersOf(roots.size(), 0);
  size_t finished = 0;
  bool failed = false;
  const auto untaken = [&](size_t v) {
    const size_t k = std::min<size_t>(taken[v].load(), byVariant[v].size());
    return byVariant[v].size() - k;
  };
  // Notes from the pipe; the workers that said they leave are added to `leaving`.
  const auto drain = [&](std::vector<pid_t>& leaving) {
    WorkerNote note;
    while (read(pipeFds[0], &note, sizeof note) == static_cast<ssize_t>(sizeof note)) {
      const pid_t pid = static_cast<pid_t>(note.pid);
      auto it = running.find(pid);
      if (note.kind == WorkerNote::Started && it != running.end()) it->second.task = note.task;
      if (note.kind == WorkerNote::Finished) {
        if (it != running.end()) it->second.task.reset();
        if (note.task < done.size()) done[note.task] = 1;
        ++finished;
        if (progress) progress(finished);
      }
      if (note.kind == WorkerNote::Leaving) leaving.push_back(pid);
    }
  };
  const auto exited = [&](pid_t pid, int status) {
    auto it = running.find(pid);
    if (it == running.end()) return;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      if (it->second.task) {
        const SimTask& task = tasks[*it->second.task];
        fmt::print(stderr, "bingo-sim: block {} of the {}-card run ({}) failed\n", task.block + 1,
                   Constant::TicketCostOf(task.mode), labels[task.variant]);
      } else {
        fmt::print(stderr, "bingo-sim: a process of the run ({}) failed\n", labels[it->second.variant]);
      }
      failed = true;
      stop.store(1);
    }
    --workersOf[it->second.variant];
    running.erase(it);
  };
  // Reads the results that are in, in task order, and lets their files go.
  const auto takeReady = [&] {
    while (!failed && next < tasks.size() && done[next]) {
      auto stats = ReadResult(resultFile(next));
      std::error_code ec;
      fs::remove(resultFile(next), ec);
      if (!stats) {
        fmt::print(stderr, "bingo-sim: the result of run {} could not be read\n", next + 1);
        failed = true;
        stop.store(1);
        return;
      }
      if (take) {
        take(next, std::move(*stats));
      } else {
        results->push_back(std::move(*stats));
      }
      ++next;
    }
  };
  std::vector<pid_t> leaving;

  for (;;) {
    // Free places go to workers of the first variant with blocks no worker will take.
    while (!failed && static_cast<int>(running.size()) < std::max(1, options.jobs)) {
      size_t v = 0;
      while (v < roots.size() && untaken(v) <= static_cast<size_t>(workersOf[v])) ++v;
      if (v == roots.size()) break;
      if (!loadTables(v)) {
        const SimTask& task = tasks[byVariant[v][std::min<size_t>(taken[v].load(), byVariant[v].size() - 1)]];
        fmt::print(stderr, "bingo-sim: the game tables of {} could not be loaded\n", labels[v]);
        fmt::print(stderr, "bingo-sim: block {} of the {}-card run ({}) failed\n", task.block + 1,
                   Constant::TicketCostOf(task.mode), labels[v]);
        failed = true;
        stop.store(1);
        break;
      }
      std::fflush(stdout);
      std::fflush(stderr);
      const pid_t pid = fork();
      if (pid < 0) {
        fmt::print(stderr, "bingo-sim: cannot start a process: {}\n", std::strerror(errno));
        failed = true;
        stop.store(1);
        break;
      }
      if (pid == 0) {
        close(pipeFds[0]);
        RunWorker(options, roots[v], tasks, byVariant[v], taken[v], stop, pipeFds[1], resultFile);
      }
      running[pid] = {v, std::nullopt};
      ++workersOf[v];
    }
    if (running.empty()) break;
    // Wait for a note: a worker that says it leaves is reaped at once, one that died is found
    // at the poll's timeout.
    pollfd wait{pipeFds[0], POLLIN, 0};
    poll(&wait, 1, 20);
    drain(leaving);
    std::vector<std::pair<pid_t, int>> exits;
    for (const pid_t pid : leaving) {
      if (!running.contains(pid)) continue;
      int status = 0;
      if (waitpid(pid, &status, 0) == pid) exits.emplace_back(pid, status);
    }
    leaving.clear();
    int status = 0;
    for (pid_t pid; (pid = waitpid(-1, &status, WNOHANG)) > 0;) exits.emplace_back(pid, status);
    if (!exits.empty()) drain(leaving);  // what they said before they left
    for (const auto& [pid, code] : exits) exited(pid, code);
    takeReady();
  }
  takeReady();
  close(pipeFds[0]);
  close(pipeFds[1]);
  munmap(shared, sharedBytes);

  if (!failed && next < tasks.size())
    fmt::print(stderr, "bingo-sim: the result of run {} could not be read\n", next + 1);
  if (failed || next < tasks.size()) results.reset();
  std::error_code ec;
  fs::remove_all(dir, ec);
  engine::Assets::SetRoot(rootBefore);
  return results;
}
