// Build settings behind SDKConstant: read once from "MoxSDK/SDKBuildSettings", then overridable.
#include "sdk/core/SDKConstant.h"

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "sdk/core/SDKSecrets.h"

#include <nlohmann/json.hpp>

#include <optional>

namespace Mox::SDK {

namespace {

// Serves the server addresses, CA file and timeouts from one settings record shared by the getters
// and setters. The first call that needs it loads the asset through Settings(), and later calls
// reuse that copy, so setters override values in memory only. ReloadBuildSettings empties the
// slot, which drops the overrides and makes the next access read the asset again. The secrets
// bypass this record and come from SDKSecrets.
constexpr std::string_view kSettingsAsset = "MoxSDK/SDKBuildSettings";

struct BuildSettings {
  std::string releaseUrl;
  std::string caFile;
  double postTimeout = 20;
  double getTimeout = 10;
};

// An http(s) base address without path, query or fragment; a trailing "/" is dropped.
std::optional<std::string> NormaliseBase(std::string_view url) {
  std::string u(url);
  while (!u.empty() && u.back() == '/') u.pop_back();
  size_t hostStart = 0;
  if (u.rfind("https://", 0) == 0)
    hostStart = 8;
  else if (u.rfind("http://", 0) == 0)
    hostStart = 7;
  else
    return std::nullopt;
  if (u.size() == hostStart) return std::nullopt;
  if (u.find_first_of("/?#@ \t\r\n", hostStart) != std::string::npos) return std::nullopt;
  return u;
}

BuildSettings Load() {
  BuildSettings s;
  const auto doc = engine::Assets::LoadJson(kSettingsAsset);
  if (!doc || !doc->is_object()) {
    engine::Log::Errorf("SDKConstant: settings asset {} is missing or not an object; no server address",
                        kSettingsAsset);
    // The defaults returned here fill the slot too, so a failed load is not retried until
    // ReloadBuildSettings.
    return s;
  }
  if (auto it = doc->find("releaseUrl"); it != doc->end() && it->is_string()) {
    if (auto base = NormaliseBase(it->get<std::string>()))
      s.releaseUrl = *base;
    else
      engine::Log::Errorf("SDKConstant: {}: releaseUrl is not an http(s) base address", kSettingsAsset);
  }
  if (auto it = doc->find("caFile"); it != doc->end() && it->is_string()) s.caFile = it->get<std::string>();
  // A missing, non-numeric, zero or negative timeout leaves the default of 20 in place.
  if (auto it = doc->find("postTimeoutSeconds"); it != doc->end() && it->is_number() && it->get<double>() > 0)
    s.postTimeout = it->get<double>();
  if (auto it = doc->find("getTimeoutSeconds"); it != doc->end() && it->is_number() && it->get<double>() > 0)
    s.getTimeout = it->get<double>();
  return s;
}

std::optional<BuildSettings>& Slot() {
  static std::optional<BuildSettings> settings;
  return settings;
}

BuildSettings& Settings() {
  auto& slot = Slot();
  if (!slot) slot = Load();
  return *slot;
}

}  // namespace

std::string SDKConstant::RELEASE_URL() { return Settings().releaseUrl; }
// Built from the current releaseUrl, so SetReleaseUrl moves the test address as well.
std::string SDKConstant::TEST_URL() { return Settings().releaseUrl + std::string(TestPath); }
const std::string& SDKConstant::DEBUG_SECRET_KEY() { return SDKSecrets::Debug(); }
const std::string& SDKConstant::RELEASE_SECRET_KEY() { return SDKSecrets::Release(); }
std::string SDKConstant::CaFile() { return Settings().caFile; }
double SDKConstant::PostTimeoutSeconds() { return Settings().postTimeout; }
double SDKConstant::GetTimeoutSeconds() { return Settings().getTimeout; }

bool SDKConstant::SetReleaseUrl(std::string_view url) {
  // Checked before anything is stored, so a refused address leaves the current one in use.
  auto base = NormaliseBase(url);
  if (!base) {
    engine::Log::Errorf("SDKConstant: '{}' is not an http(s) base address (scheme and host, no path); kept {}", url,
                        Settings().releaseUrl);
    return false;
  }
  Settings().releaseUrl = *base;
  return true;
}

void SDKConstant::SetCaFile(std::string path) { Settings().caFile = std::move(path); }

void SDKConstant::SetTimeouts(double postSeconds, double getSeconds) {
  // Each timeout is judged alone: SetTimeouts(0, 5) keeps the post timeout and sets the get
  // timeout to 5.
  if (postSeconds > 0) Settings().postTimeout = postSeconds;
  if (getSeconds > 0) Settings().getTimeout = getSeconds;
}

void SDKConstant::ReloadBuildSettings() { Slot().reset(); }

}  // namespace Mox::SDK
