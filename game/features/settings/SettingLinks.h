// SettingLinks: the settings view's links, from the table "Config/Links": the privacy policy
// and the user agreement (each a web address, or by default a document shipped under
// "Legal/", opened as a file address) and the address that Contact Us writes to. Depends on
// the engine's assets.
#pragma once

#include <string>
#include <string_view>

struct SettingLinks {
  static constexpr const char* kAsset = "Config/Links";
  static constexpr std::string_view kDocumentFolder = "Legal/";

  std::string privacyPolicy;  // the address to open ("https://…" or "file:///…"); empty: none
  std::string userAgreement;
  std::string contactMail;  // as the table gives it

  // Reads the table; a missing table or entry leaves that link empty, with a log line.
  static SettingLinks Load();
  // The address to open for a table value: an http(s) address as it stands; otherwise the
  // asset path of a document under "Legal/" that is shipped, as a "file://" address of its
  // absolute path. Anything else: empty, with a log line naming `what`.
  static std::string Resolve(std::string_view what, std::string_view value);
};
