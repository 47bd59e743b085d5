// The preloader: batches, one load at a time on the scheduler, progress and completion.
#include "framework/preload/PreloadManager.h"

#include "engine/app/Application.h"
#include "engine/assets/AssetLoader.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "framework/scheduler/ScheduleManager.h"
#include "framework/ui/UIManager.h"

#include <algorithm>
#include <memory>

namespace Mox {

// ---------------------------------------------------------------------------------------------
// Batches
// ---------------------------------------------------------------------------------------------
void PreloadManager::Reset() {
  // loaders_ is left alone here, so a loader set through SetLoader also serves later batches.
  tasks_.clear();
  total_ = 0;
  finsh_ = 0;
  loadProgressCallback_ = nullptr;
  loadCompleteCallback_ = nullptr;
  inFlight_ = false;
  batch_ = ++s_batches;  // a load still in flight belongs to the old batch and is dropped
}

// Queues the task without starting a load. Raising total_ during a batch lowers the fractions that
// follow: with 2 of 4 done, one more task makes the next report 3/5 instead of 3/4.
void PreloadManager::AddTask(std::string resPath, ResType resType) {
  tasks_.push_back({std::move(resPath), resType});
  ++total_;
}

void PreloadManager::PreloadResources(const std::vector<Preload>& configs, ProgressCallback loadProgressCallback,
                                      CompleteCallback loadCompleteCallback) {
  // Has to come before the two assignments, because Reset clears both callbacks.
  Reset();
  loadProgressCallback_ = std::move(loadProgressCallback);
  loadCompleteCallback_ = std::move(loadCompleteCallback);
  // Every view template, whatever its row says about preloading.
  if (UIManager::HasInstance())
    for (const UIParam& row : UIManager::Instance().ViewTable()) AddTask(row.templatePath, ResType::ObjectTemplate);
  for (const Preload& entry : configs)
    for (const std::string& path : entry.paths) AddTask(path, entry.type);
  // With nothing queued, this calls the completion callback before PreloadResources returns.
  LoadNext();
}

// Static, so it can be asked after a callback or a frame wait during which the instance may have
// been disposed.
bool PreloadManager::IsCurrent(uint64_t batch) { return HasInstance() && Instance().batch_ == batch; }

void PreloadManager::LoadNext() {
  if (!tasks_.empty()) {
    inFlight_ = true;
    // The load runs to its end on the scheduler (it checks its batch is still the current one).
    RoutineHandle load = ScheduleManager::AddRoutine(LoadRoutine(batch_, tasks_.front()));
    if (!load) {
      inFlight_ = false;
      engine::Log::Errorf("PreloadManager: no scheduler runs frame routines; preloading stops at '{}'",
                          tasks_.front().resPath);
    }
    load.Forget();
    return;
  }
  inFlight_ = false;
  const uint64_t batch = batch_;
  CompleteCallback complete = loadCompleteCallback_;  // the callback may start a new batch
  if (complete) complete();
  if (IsCurrent(batch)) Instance().Reset();
}

// The coroutine keeps its own copies of batch and task, so it does not depend on the queue entry
// or on the instance that started it. An empty check from StartLoad counts as finished after one
// frame.
engine::Routine PreloadManager::LoadRoutine(uint64_t batch, Task task) {
  std::function<bool()> done = Instance().StartLoad(task);
  do {
    co_await engine::NextFrame();
    // Tested before done() and Finish, so a dropped load reports no progress and removes nothing
    // from the newer batch.
    if (!IsCurrent(batch)) co_return;
  } while (done && !done());
  Instance().Finish(task);
}

void PreloadManager::Finish(const Task& task) {
  inFlight_ = false;
  // Removes one equal entry at most, so a path queued twice is loaded and counted twice.
  if (auto it = std::find(tasks_.begin(), tasks_.end(), task); it != tasks_.end()) tasks_.erase(it);
  ++finsh_;
  const uint64_t batch = batch_;
  // Called through a copy, because a callback that starts or resets a batch replaces the member
  // while it runs.
  ProgressCallback progress = loadProgressCallback_;
  // With three tasks the reports are 1/3, 2/3 and 1.
  if (progress) progress(static_cast<float>(finsh_) / static_cast<float>(total_));
  if (IsCurrent(batch)) Instance().LoadNext();
}

// ---------------------------------------------------------------------------------------------
// Loaders
// ---------------------------------------------------------------------------------------------
void PreloadManager::SetLoader(ResType type, Loader loader) {
  // An empty loader must not be stored: StartLoad calls whatever it finds in the map, and calling
  // an empty std::function throws.
  if (loader)
    loaders_[type] = std::move(loader);
  else
    loaders_.erase(type);
}

std::function<bool()> PreloadManager::StartLoad(const Task& task) {
  // Replacement loaders come first, so they work even when there is no application.
  if (auto it = loaders_.find(task.resType); it != loaders_.end()) return it->second(task.resPath);
  engine::Application* app = engine::Application::Current();
  if (!app) return nullptr;
  engine::AssetLoader& loader = app->Service<engine::AssetLoader>();
  switch (task.resType) {
    case ResType::ObjectTemplate: {
      auto request = loader.LoadTemplateAsync(task.resPath);  // parsed once, then cached
      return [request] { return request->IsDone(); };
    }
    case ResType::TextAsset: {
      auto request = loader.LoadTextAsync(task.resPath);
      return [request] { return request->IsDone(); };
    }
    case ResType::SpriteAtlas: {
      // The renderer loads and keeps a sprite's image the first time its size is asked.
      auto done = std::make_shared<bool>(false);
      // The flag is shared because the queued job may outlive a dropped routine. It is set even
      // when no application or renderer is found, so the batch can go on.
      loader.Enqueue([done, path = task.resPath] {
        if (engine::Application* a = engine::Application::Current())
          if (engine::Renderer* renderer = a->FindService<engine::Renderer>()) (void)renderer->SpriteSize(path);
        *done = true;
      });
      return [done] { return *done; };
    }
    case ResType::AudioClip: {
      // Into the audio system's clip cache, where the sound player finds it later.
      auto request = app->Service<engine::AudioSystem>().LoadClipAsync(task.resPath);
      return [request] { return request->IsDone(); };
    }
  }
  return nullptr;
}

}  // namespace Mox
