// The preloader: while the loading screen shows its progress bar, it warms the asset caches by
// loading every view template of the view table and a fixed list of sounds and configuration
// texts, strictly one asset after another (each load takes at least one frame), reporting
// progress after each and calling a completion callback at the end. A missing asset counts as
// done and the batch goes on. Templates land in the template cache, clips in the audio system's
// clip cache, sprites in the renderer's; the loader of each kind can be replaced. Main thread
// only. Depends on the view manager's table, the scheduler's frame routines and the engine's
// asset loader, audio system and renderer.
//
//   Mox::PreloadManager::Instance().PreloadResources(Mox::PreloadConfig::configs,
//       [](float p) { bar->SetFillAmount(p); }, [] { OnLoadComplete(); });
#pragma once

#include "engine/core/Services.h"
#include "engine/routine/Routine.h"
#include "framework/preload/Preload.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Mox {

class PreloadManager {
 public:
  // The current game's one (engine/core/Services.h), made on first use.
  static PreloadManager& Instance() { return engine::Current<PreloadManager>(); }
  static bool HasInstance() { return engine::HasCurrent<PreloadManager>(); }
  PreloadManager() = default;
  PreloadManager(const PreloadManager&) = delete;
  PreloadManager& operator=(const PreloadManager&) = delete;

  // ---- types --------------------------------------------------------------------------------
  struct Task {
    std::string resPath;
    ResType resType = ResType::TextAsset;
    bool operator==(const Task&) const = default;
  };
  using ProgressCallback = std::function<void(float progress)>;  // 0..1
  using CompleteCallback = std::function<void()>;
  // Starts loading one asset and returns the check of whether it has finished (with or
  // without a result); the check is asked once a frame.
  using Loader = std::function<std::function<bool()>(const std::string& path)>;

  // ---- batches ------------------------------------------------------------------------------
  // Starts a batch (after forgetting any batch in progress): every view template in table
  // order, then every path of `configs` in order.
  void PreloadResources(const std::vector<Preload>& configs, ProgressCallback loadProgressCallback,
                        CompleteCallback loadCompleteCallback);
  // Appends one task to the batch.
  void AddTask(std::string resPath, ResType resType);
  // Forgets the batch: no tasks, counters 0, no callbacks; a load in flight is dropped.
  void Reset();

  // ---- loaders ------------------------------------------------------------------------------
  // Replaces how assets of one kind are loaded (none: back to the built-in loader).
  void SetLoader(ResType type, Loader loader);

  // ---- state --------------------------------------------------------------------------------
  const std::vector<Task>& tasks() const { return tasks_; }
  int total() const { return total_; }
  int finsh() const { return finsh_; }
  bool IsLoading() const { return inFlight_; }

 private:
  void LoadNext();
  std::function<bool()> StartLoad(const Task& task);
  static engine::Routine LoadRoutine(uint64_t batch, Task task);
  void Finish(const Task& task);
  static bool IsCurrent(uint64_t batch);

  ProgressCallback loadProgressCallback_;
  CompleteCallback loadCompleteCallback_;
  std::vector<Task> tasks_;
  int total_ = 0;
  int finsh_ = 0;
  bool inFlight_ = false;
  uint64_t batch_ = 0;
  std::map<ResType, Loader> loaders_;
  // Batches are numbered across instances, so a load of a disposed instance never finishes
  // a task of a newer one.
  static inline uint64_t s_batches = 0;
};

}  // namespace Mox
