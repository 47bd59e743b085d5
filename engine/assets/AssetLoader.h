// Asynchronous asset loads: a request made in one frame completes on a later frame (in the
// Input stage), and its result is read on the main thread. Get the loader with
// Application::Current()->Service<AssetLoader>().
#pragma once

#include "engine/app/FrameSystem.h"
#include "engine/templates/Templates.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

template <class T>
class AssetRequest {
 public:
  explicit AssetRequest(std::string path) : path_(std::move(path)) {}
  const std::string& Path() const { return path_; }
  bool IsDone() const { return done_; }
  // The loaded asset, or empty when loading failed (valid once IsDone()).
  const std::optional<T>& Result() const { return result_; }
  // Called once when done (at once if it already is).
  void OnDone(std::function<void(const AssetRequest&)> callback) {
    if (done_)
      callback(*this);
    else
      callbacks_.push_back(std::move(callback));
  }
  void Complete(std::optional<T> result) {
    result_ = std::move(result);
    done_ = true;
    auto callbacks = std::move(callbacks_);
    for (auto& c : callbacks) c(*this);
  }

 private:
  std::string path_;
  bool done_ = false;
  std::optional<T> result_;
  std::vector<std::function<void(const AssetRequest&)>> callbacks_;
};

using JsonRequest = AssetRequest<nlohmann::ordered_json>;
using TextRequest = AssetRequest<std::string>;
using TemplateRequest = AssetRequest<ObjectTemplate>;

class AssetLoader final : public FrameSystem {
 public:
  AssetLoader();
  ~AssetLoader() override;

  std::shared_ptr<JsonRequest> LoadJsonAsync(std::string path);
  std::shared_ptr<TextRequest> LoadTextAsync(std::string path);
  // A parsed object template (from the template cache when already parsed); instantiate
  // the result with Templates::Instantiate.
  std::shared_ptr<TemplateRequest> LoadTemplateAsync(std::string path);
  // Generic form: `load` runs on the main thread in a later frame and completes the request.
  void Enqueue(std::function<void()> load);
  int Pending() const { return static_cast<int>(queue_.size()); }

  void RunStage(FrameStage stage) override;
  unsigned Stages() const override { return StageBit(FrameStage::Input); }
  std::optional<double> NextDue() const override;

 private:
  struct Job {
    int64_t frame;
    std::function<void()> load;
  };
  std::vector<Job> queue_;
};

}  // namespace engine
