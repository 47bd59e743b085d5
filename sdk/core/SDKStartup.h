// The SDK root's component: one per run, on the scene object "MoxSDK". When created it wires
// the SDK's services (view camera, language, audio, pool, tables); every frame and fixed step
// it drives the SDK timers; it runs the SDK's frame routines (server requests outlive views
// this way); and it takes the native side's answers ("SDKCallBack" messages made of a call
// identifier, "|" and a payload) and hands each to the callback bound under its identifier.
// Depends on: SDKTimerManager, SDKUIManager, SDKModules, NativeMessages, engine scene/assets.
#pragma once

#include "engine/routine/Routine.h"
#include "engine/routine/RoutineRunner.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "sdk/core/platform/NativeMessages.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace Mox::SDK {

// The root's development settings (asset "MoxSDK/SDKStartup"); the initial values are those
// the root has when the asset doesn't give them.
struct SDKStartupSettings {
  bool isOrganic = false;
  bool isDebugServer = true;
  std::string appID;
  int appVersion = 0;
  std::string packageName;
  bool simulationAd = false;

  // Reads the settings asset; missing members keep their initial values, a missing or bad
  // asset gives the initial values and a log line.
  [[nodiscard]] static SDKStartupSettings Load(std::string_view assetPath = "MoxSDK/SDKStartup");
};

class SDKStartup : public engine::Component, public NativeMessageReceiver {
 public:
  using NativeCallback = std::function<void(const std::string&)>;

  // The SDK root's object name, to which native answers are addressed.
  static constexpr std::string_view kRootName = "MoxSDK";

  // Settings from the settings asset / as given.
  SDKStartup();
  explicit SDKStartup(const SDKStartupSettings& settings);

  // The SDK root's component; null before it is created and after it is gone.
  static SDKStartup* instance();
  // Makes the SDK root object "MoxSDK" (with its "Views" and "SDKCamera" children) and its
  // component, which starts the SDK at once.
  static SDKStartup* CreateRoot(const SDKStartupSettings& settings);

  // ---- native answers -----------------------------------------------------------------------
  // Registers the callback of one native call; returns its identifier ("1", "2", ...). The
  // entry stays: one call may be answered many times (one message per ad state).
  std::string bindCallBack(NativeCallback callback);
  // Delivers an answer "id|payload" (text after a second "|" isn't part of the payload).
  void SDKCallBack(const std::string& message);

  // ---- routines -----------------------------------------------------------------------------
  engine::RoutineId AddRoutine(engine::Routine routine) { return StartRoutine(std::move(routine)); }
  void RemoveRoutine(engine::RoutineId id) { StopRoutine(id); }

  // ---- tables -------------------------------------------------------------------------------
  // The slot, scratch-card and cash-out tables, in this order.
  void LoadConfig();

  bool OnNativeMessage(std::string_view method, const std::string& text) override;

  // ---- settings (read by the bridge and the requests) --------------------------------------
  engine::Handle<engine::SceneObject> sdkCamera;
  bool isOrganic = false;
  bool isDebugServer = true;
  std::string appID;
  int appVersion = 0;
  std::string packageName;
  bool simulationAd = false;

  int CallIdentifier() const { return callIdentifier; }
  size_t BoundCallbackCount() const { return callbackDic.size(); }

 protected:
  void Awake() override;
  void Update() override;
  void FixedUpdate() override;
  void OnDestroy() override;

 private:
  void Apply(const SDKStartupSettings& settings);

  std::map<std::string, NativeCallback, std::less<>> callbackDic;
  int callIdentifier = 0;
  int dueProvider_ = 0;
};

}  // namespace Mox::SDK
