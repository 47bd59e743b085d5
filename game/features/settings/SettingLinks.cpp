// The settings view's links table.
#include "game/features/settings/SettingLinks.h"

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <filesystem>

namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

}  // namespace

std::string SettingLinks::Resolve(std::string_view what, std::string_view value) {
  if (StartsWithNoCase(value, "https://") || StartsWithNoCase(value, "http://")) return std::string(value);
  // The folder test is case-sensitive, unlike the scheme test above, and an empty value fails it
  // too.
  if (value.substr(0, kDocumentFolder.size()) != kDocumentFolder || !engine::Assets::IsSafePath(value)) {
    engine::Log::Errorf("SettingLinks: {} '{}' is neither a web address nor a document under {}", what, value,
                        kDocumentFolder);
    return {};
  }
  const std::optional<std::filesystem::path> file = engine::Assets::Resolve(value, {""});
  std::error_code ec;
  // The error-code overload reports a file system error as false instead of throwing, so such a
  // file counts as not shipped.
  if (!file || !std::filesystem::is_regular_file(*file, ec)) {
    engine::Log::Errorf("SettingLinks: {} '{}' is not shipped", what, value);
    return {};
  }
  const std::filesystem::path absolute = std::filesystem::weakly_canonical(*file, ec);
  if (ec) {
    engine::Log::Errorf("SettingLinks: {} '{}': {}", what, value, ec.message());
    return {};
  }
  return "file://" + absolute.string();
}

SettingLinks SettingLinks::Load() {
  SettingLinks links;
  const std::optional<nlohmann::ordered_json> table = engine::Assets::LoadJson(kAsset);
  if (!table || !table->is_object()) {
    engine::Log::Errorf("SettingLinks: no table '{}'; the links open nothing", kAsset);
    return links;
  }
  // A missing key and a value that is not a string are treated alike. For the two documents the
  // empty result still goes through Resolve, which logs a second line naming the link.
  auto text = [&](const char* key) {
    auto it = table->find(key);
    if (it == table->end() || !it->is_string()) {
      engine::Log::Errorf("SettingLinks: '{}' has no text '{}'", kAsset, key);
      return std::string();
    }
    return it->get<std::string>();
  };
  links.privacyPolicy = Resolve("PrivacyPolicy", text("PrivacyPolicy"));
  links.userAgreement = Resolve("UserAgreement", text("UserAgreement"));
  // Taken as it stands, since it is a mail address and would fail Resolve's checks.
  links.contactMail = text("ContactMail");
  return links;
}
