// SDK root start-up, native answer dispatch and the timer drive.
#include "sdk/core/SDKStartup.h"

#include "engine/app/Application.h"
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/ComponentRegistry.h"
#include "sdk/core/SDKModules.h"
#include "sdk/infra/SDKTimerManager.h"
#include "sdk/infra/SDKUIManager.h"
#include "sdk/infra/SDKViewComponents.h"

#include <nlohmann/json.hpp>

namespace Mox::SDK {

namespace {
// The current game's SDK root.
struct TheRoot {
  engine::Handle<SDKStartup> root;
};

// Copies one optional member into out. A missing member returns silently, and a wrong kind makes
// get throw before the assignment, so in both cases out keeps the value it came with.
template <class T>
void ReadMember(const nlohmann::ordered_json& doc, const char* name, T& out, std::string_view asset) {
  auto it = doc.find(name);
  if (it == doc.end()) return;
  try {
    out = it->get<T>();
  } catch (const nlohmann::json::exception&) {
    engine::Log::Errorf("SDKStartup: {}: member {} has the wrong kind; kept its initial value", asset, name);
  }
}

// A child object with one component made by its registered type name (none when the part
// that provides it isn't linked in).
void AddServiceObject(engine::SceneObject* parent, const char* name, const char* componentType) {
  engine::SceneObject* child = engine::SceneObject::Create(name, parent);
  child->Transform().scale = {1, 1};
  child->Transform().anchoredPosition = {0, 0};
  // The child object exists by now either way, so an unregistered type costs only the component
  // and start-up goes on.
  if (auto component = engine::ComponentRegistry::Global().Create(componentType)) {
    child->AddComponent(std::move(component));
  } else {
    engine::Log::Debugf("SDKStartup: no {} component registered; '{}' stays empty", componentType, name);
  }
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// Settings
// ---------------------------------------------------------------------------------------------
SDKStartupSettings SDKStartupSettings::Load(std::string_view assetPath) {
  SDKStartupSettings s;
  const auto doc = engine::Assets::LoadJson(assetPath);
  if (!doc || !doc->is_object()) {
    engine::Log::Errorf("SDKStartup: settings asset {} is missing or not an object; initial values used", assetPath);
    return s;
  }
  ReadMember(*doc, "isOrganic", s.isOrganic, assetPath);
  ReadMember(*doc, "isDebugServer", s.isDebugServer, assetPath);
  ReadMember(*doc, "appID", s.appID, assetPath);
  ReadMember(*doc, "appVersion", s.appVersion, assetPath);
  ReadMember(*doc, "packageName", s.packageName, assetPath);
  ReadMember(*doc, "simulationAd", s.simulationAd, assetPath);
  return s;
}

// Settings are copied in the constructor, so they are in place before Awake runs its hooks.
SDKStartup::SDKStartup() { Apply(SDKStartupSettings::Load()); }
SDKStartup::SDKStartup(const SDKStartupSettings& settings) { Apply(settings); }

void SDKStartup::Apply(const SDKStartupSettings& s) {
  isOrganic = s.isOrganic;
  isDebugServer = s.isDebugServer;
  appID = s.appID;
  appVersion = s.appVersion;
  packageName = s.packageName;
  simulationAd = s.simulationAd;
}

SDKStartup* SDKStartup::instance() {
  const TheRoot* one = engine::FindCurrent<TheRoot>();
  return one ? one->root.Get() : nullptr;
}

SDKStartup* SDKStartup::CreateRoot(const SDKStartupSettings& settings) {
  engine::SceneObject* root = engine::SceneObject::Create(kRootName);
  engine::SceneObject::Create("Views", root);
  engine::SceneObject* camera = engine::SceneObject::Create("SDKCamera", root);
  // The component is added inactive so that its camera is set before it starts the SDK.
  root->SetActive(false);
  auto* startup = root->AddComponent<SDKStartup>(settings);
  startup->sdkCamera = camera->GetHandle();
  root->SetActive(true);
  return startup;
}

// ---------------------------------------------------------------------------------------------
// Start-up
// ---------------------------------------------------------------------------------------------
void SDKStartup::Awake() {
  if (SDKStartup* other = instance(); other && other != this)
    engine::Log::Error("SDKStartup: a second SDK root was created; the newest one takes the native answers");
  engine::Current<TheRoot>().root = GetHandleAs<SDKStartup>();
  RegisterSDKViewComponents();
  // The one scene lives for the whole run, so the root survives every view change as it is.
  SDKUIManager::Instance().SetUICamera(sdkCamera);
  SDKModules::Run(SDKModules::Get().languageInit);
  AddServiceObject(Owner(), "Audio", "SDKAudioManager");
  AddServiceObject(Owner(), "Pool", "PoolManager");
  LoadConfig();
  SDKTimerManager::Instance().UpdateTimeStamp();
  if (engine::Application* app = engine::Application::Current()) {
    dueProvider_ = app->AddDueTimeProvider([] { return SDKTimerManager::Instance().NextDue(); });
  }
}

// Run skips a hook that is not installed, so a missing table does not keep the later ones from
// loading.
void SDKStartup::LoadConfig() {
  const SDKModules& m = SDKModules::Get();
  SDKModules::Run(m.slotConfigInit);
  SDKModules::Run(m.scratchCardConfigInit);
  SDKModules::Run(m.withdrawConfigInit);
}

void SDKStartup::Update() { SDKTimerManager::Instance().DoUpdate(); }
void SDKStartup::FixedUpdate() { SDKTimerManager::Instance().DoFixUpdate(); }

void SDKStartup::OnDestroy() {
  if (engine::Application* app = engine::Application::Current(); app && dueProvider_)
    app->RemoveDueTimeProvider(dueProvider_);
  dueProvider_ = 0;
  if (TheRoot* one = engine::FindCurrent<TheRoot>(); one && one->root.Is(this)) one->root.Reset();
}

// ---------------------------------------------------------------------------------------------
// Native answers
// ---------------------------------------------------------------------------------------------
std::string SDKStartup::bindCallBack(NativeCallback callback) {
  // The counter and the map belong to this component, so a second root starts at "1" again and
  // does not know identifiers bound on the first.
  ++callIdentifier;
  std::string id = std::to_string(callIdentifier);
  callbackDic[id] = std::move(callback);
  return id;
}

void SDKStartup::SDKCallBack(const std::string& message) {
  engine::Log::Routine(engine::LogLevel::Warning, "Sdk回调=" + message);
  const size_t bar = message.find('|');
  if (bar == std::string::npos) return;
  const std::string id = message.substr(0, bar);
  const size_t end = message.find('|', bar + 1);
  const std::string payload = message.substr(bar + 1, end == std::string::npos ? std::string::npos : end - bar - 1);
  auto it = callbackDic.find(id);
  if (it == callbackDic.end()) {
    engine::Log::Warning("未找到回调ID");
    return;
  }
  // A copy: the callback may bind new calls, which can move map entries.
  NativeCallback callback = it->second;
  if (callback) callback(payload);
}

// The result says whether the method name was recognised, not whether a callback ran: an
// "SDKCallBack" message with an unknown identifier still returns true.
bool SDKStartup::OnNativeMessage(std::string_view method, const std::string& text) {
  if (method != "SDKCallBack") return false;
  SDKCallBack(text);
  return true;
}

}  // namespace Mox::SDK
