// The two request-signing secrets, read at run time and never built in. Each comes from the
// environment (MOX_DEBUG_SECRET_KEY, MOX_RELEASE_SECRET_KEY) or, failing that, from the JSON
// settings file $XDG_CONFIG_HOME/bingo/secrets.json (else ~/.config/bingo/secrets.json),
// whose members carry the same names. The file must be private to the user (no group or
// other permission bits); a file readable by others is refused with a log line. No secret
// value is ever logged. Depends on: engine log, nlohmann json.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Mox::SDK {

class SDKSecrets {
 public:
  static constexpr std::string_view kDebugName = "MOX_DEBUG_SECRET_KEY";
  static constexpr std::string_view kReleaseName = "MOX_RELEASE_SECRET_KEY";

  // ---- lookup -------------------------------------------------------------------------------
  // The secret of the test environment (debug) or of the release one; empty text, with one
  // log line, when it is configured nowhere. Read once, then kept for the run.
  static const std::string& Debug();
  static const std::string& Release();
  static const std::string& For(bool isDebugServer) { return isDebugServer ? Debug() : Release(); }

  // ---- the settings file ----------------------------------------------------------------------
  // Where the settings file is looked for (the folder need not exist).
  static std::filesystem::path DefaultFile();
  // Reads one named secret from a settings file; none (and a log line) when the file is
  // missing, readable by others, not a JSON object, or lacks a text member of that name.
  [[nodiscard]] static std::optional<std::string> ReadFile(const std::filesystem::path& file, std::string_view name);

  // Forgets what was read, so that the next lookup reads the environment and file again
  // (tests and a changed settings file).
  static void Reload();
};

}  // namespace Mox::SDK
