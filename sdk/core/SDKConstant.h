// The SDK's constants: version, storage keys, and the build settings (server base addresses,
// signing secrets, transport settings). Build settings are read at run time: the base address,
// CA file and time-outs from the settings asset "MoxSDK/SDKBuildSettings" (overridable by the
// program, e.g. from --server), the secrets from SDKSecrets. Depends on: engine assets and log.
#pragma once

#include <string>
#include <string_view>

namespace Mox::SDK {

class SDKConstant {
 public:
  // ---- version --------------------------------------------------------------------------------
  static constexpr int SDKVersionCode = 301;
  static constexpr std::string_view SDKVersionName = "3.0.1";

  // ---- storage keys ---------------------------------------------------------------------------
  static constexpr std::string_view MOX_SDK_MODEL_MONITOR = "mox_sdk_model_monitor";
  static constexpr std::string_view MOX_SDK_WITHDRAW_DATA = "mox_sdk_withdraw_data";
  static constexpr std::string_view MOX_SDK_RATEUS_DATA = "mox_sdk_rateus_data";
  static constexpr std::string_view MOX_SDK_LANGUAGE_KEY = "mox_sdk_language_key";
  static constexpr std::string_view MOX_SDK_USER_DATA = "mox_sdk_user_data";
  static constexpr std::string_view MOX_SDK_SCRATCHCARD_DATA = "mox_sdk_scratchcard_data";
  static constexpr std::string_view MOX_SDK_SLOT_DATA = "mox_sdk_slot_data";

  // The path the test environment's base adds to the release base.
  static constexpr std::string_view TestPath = "/testenv";

  // ---- build settings -------------------------------------------------------------------------
  // Base address of the release environment: scheme and host (and port), no path.
  static std::string RELEASE_URL();
  // Base address of the test environment: RELEASE_URL() followed by "/testenv".
  static std::string TEST_URL();
  // The signing secrets (never logged); empty when not configured.
  static const std::string& DEBUG_SECRET_KEY();
  static const std::string& RELEASE_SECRET_KEY();
  // CA bundle for TLS peer verification; empty: the system's default store.
  static std::string CaFile();
  // Request time-outs in seconds (POST, GET).
  static double PostTimeoutSeconds();
  static double GetTimeoutSeconds();

  // Replaces the release base address (the program's --server option). The text must be an
  // http or https address without a path; a trailing "/" is dropped. Returns false, logs and
  // keeps the old one otherwise.
  static bool SetReleaseUrl(std::string_view url);
  static void SetCaFile(std::string path);
  static void SetTimeouts(double postSeconds, double getSeconds);
  // Reloads the settings asset, dropping overrides (tests).
  static void ReloadBuildSettings();
};

}  // namespace Mox::SDK
