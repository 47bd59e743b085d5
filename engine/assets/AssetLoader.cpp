// Deferred completion of asynchronous asset loads.
#include "engine/assets/AssetLoader.h"

#include "engine/assets/Assets.h"
#include "engine/time/Time.h"

#include <nlohmann/json.hpp>

namespace engine {

// Queues loads stamped with the frame they were requested in and runs them in the Input stage of a
// later frame. The caller gets a shared request at once, and the queued job completes it, which
// also fires its callbacks.
AssetLoader::AssetLoader() = default;
AssetLoader::~AssetLoader() = default;

void AssetLoader::Enqueue(std::function<void()> load) { queue_.push_back({Time::frameCount(), std::move(load)}); }

std::shared_ptr<JsonRequest> AssetLoader::LoadJsonAsync(std::string path) {
  // The job holds a share of the request, so it stays alive until completed even if the caller
  // lets go.
  auto request = std::make_shared<JsonRequest>(path);
  Enqueue([request, path] { request->Complete(Assets::LoadJson(path)); });
  return request;
}

std::shared_ptr<TextRequest> AssetLoader::LoadTextAsync(std::string path) {
  auto request = std::make_shared<TextRequest>(path);
  Enqueue([request, path] { request->Complete(Assets::LoadText(path)); });
  return request;
}

std::shared_ptr<TemplateRequest> AssetLoader::LoadTemplateAsync(std::string path) {
  auto request = std::make_shared<TemplateRequest>(path);
  Enqueue([request, path] { request->Complete(Templates::Load(path)); });
  return request;
}

void AssetLoader::RunStage(FrameStage) {
  const int64_t frame = Time::frameCount();
  std::vector<Job> due;
  std::vector<Job> later;
  for (auto& job : queue_) (job.frame < frame ? due : later).push_back(std::move(job));
  // The queue is settled before any job runs, since a job may call Enqueue and change it.
  queue_ = std::move(later);
  for (auto& job : due) job.load();  // may enqueue more: those complete next frame
}

std::optional<double> AssetLoader::NextDue() const {
  if (queue_.empty()) return std::nullopt;
  return 0.0;
}

}  // namespace engine
