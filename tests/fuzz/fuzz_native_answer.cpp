// Native-bridge answers: a message "id|payload" through the native message queue to the SDK
// root, whose bound callbacks read the payload as the login and remote-value answers are
// read (user info, remote configuration).
#include "engine/app/Application.h"
#include "engine/time/Clock.h"
#include "sdk/core/RemoteConfig.h"
#include "sdk/core/SDKStartup.h"
#include "sdk/core/UserInfo.h"
#include "sdk/core/platform/NativeMessages.h"

#include "FuzzSupport.h"

#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::Init();
  static engine::Application app{std::make_unique<engine::SteppedClockSource>()};
  static Mox::SDK::SDKStartup* root = [] {
    Mox::SDK::SDKStartupSettings settings;
    settings.appID = "fuzz";
    settings.simulationAd = true;
    Mox::SDK::SDKStartup* r = Mox::SDK::SDKStartup::CreateRoot(settings);
    r->bindCallBack([](const std::string& payload) { (void)Mox::SDK::UserInfo::FormatData(payload); });
    r->bindCallBack([](const std::string& payload) { (void)Mox::SDK::RemoteConfig::FormatData(payload); });
    return r;
  }();
  const std::string text(fuzzsupport::Text(data, size));
  root->SDKCallBack(text);
  Mox::SDK::NativeMessages::Instance().Send(std::string(Mox::SDK::SDKStartup::kRootName), "SDKCallBack", text);
  app.Step(1.0 / 60);
  return 0;
}
