// The framework's start: settings, service objects, plugged-in steps, completion.
#include "framework/bootstrap/Startup.h"

#include "engine/app/Application.h"
#include "engine/assets/AssetLoader.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "framework/bootstrap/BaseConfig.h"
#include "framework/scheduler/ScheduleManager.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace Mox {

namespace {
engine::Routine RunAction(std::function<void(Startup&)> action, Startup& startup) {
  action(startup);
  co_return;
}
}  // namespace

void Startup::AddInitStep(StartupStage stage, std::string name, InitStep step) {
  if (started_) {
    engine::Log::Warningf("Startup: step \"{}\" added after the start began; it does not run", name);
    return;
  }
  steps_.push_back({stage, std::move(name), std::move(step)});
}

void Startup::AddInitAction(StartupStage stage, std::string name, std::function<void(Startup&)> action) {
  AddInitStep(stage, std::move(name), [action = std::move(action)](Startup& s) { return RunAction(action, s); });
}

void Startup::Fail(const std::string& reason) {
  if (failed_) return;
  failed_ = true;
  engine::Log::Errorf("Startup: {}; the framework does not start", reason);
}

// The root object keeps its name "GameRoot" for the whole run; the engine runs a single scene,
// so the root lives as long as the application.
void Startup::Awake() {
  if (Owner()->Name() != kRootName) Owner()->SetName(kRootName);
}

void Startup::Start() {
  started_ = true;
  StartRoutine(InitFramework());
}

engine::Routine Startup::InitFramework() {
  engine::Application* app = engine::Application::Current();
  if (!app) {
    Fail("no application runs the frame loop");
    co_return;
  }
  // 1. The settings, loaded asynchronously; checked once per frame.
  auto request = app->Service<engine::AssetLoader>().LoadJsonAsync(BaseConfig::kAssetPath);
  while (!request->IsDone()) co_await engine::NextFrame();
  std::optional<BaseConfig> config;
  if (request->Result()) config = BaseConfig::FromJson(*request->Result());
  if (!config) {
    Fail(fmt::format("the settings asset \"{}\" is missing or not a JSON object", BaseConfig::kAssetPath));
    co_return;
  }
  BaseConfig::SetInstance(*config);

  // 2. The service objects, then the steps in stage order.
  InitManager();
  std::vector<Step> steps = steps_;
  std::stable_sort(steps.begin(), steps.end(), [](const Step& a, const Step& b) { return a.stage < b.stage; });
  for (Step& step : steps) {
    if (step.run) co_await step.run(*this);
    if (failed_) co_return;
  }

  // 3. Ready.
  completed_ = true;
  completed.Invoke();
}

void Startup::InitManager() {
  engine::SceneObject* manager = engine::SceneObject::Create("Manager", Owner());
  engine::SceneObject* schedule = engine::SceneObject::Create("Schedule", manager);
  schedule->AddComponent<ScheduleManager>();
  engine::SceneObject* audio = engine::SceneObject::Create("Audio", manager);
  manager_ = manager->GetHandle();
  audio_ = audio->GetHandle();
}

}  // namespace Mox
