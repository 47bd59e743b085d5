// The links table: web addresses kept, the shipped documents under Legal/ opened as file
// addresses of their absolute paths, anything else refused with a line naming the link.
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "game/features/settings/SettingLinks.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// Each test gets its own resource root in a temporary directory, with one document under Legal/
// and one file outside it. The asset root is shared by the whole program, so the former one is
// kept and put back for the tests that follow.
class SettingLinksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = engine::Assets::Root();
    // The canonical path has no symbolic links, so addresses built from root_ can be compared as
    // plain text.
    root_ = std::filesystem::canonical(dir_.Path()) / "resources";
    std::filesystem::create_directories(root_ / "Legal");
    std::filesystem::create_directories(root_ / "Config");
    std::ofstream(root_ / "Legal" / "Terms.html") << "<p>terms</p>";
    // This file does exist, so its refusal comes from where it lies and not from being absent.
    std::ofstream(root_ / "Config" / "Other.json") << "{}";
    engine::Assets::SetRoot(root_);
  }
  void TearDown() override { engine::Assets::SetRoot(previous_); }

  // Outlives TearDown, as the fixture is destroyed afterwards, so the asset root is changed back
  // while the directory is still held.
  testsupport::TempDir dir_;
  std::filesystem::path root_, previous_;
};

}  // namespace

TEST_F(SettingLinksTest, WebAddressesStayAndShippedDocumentsBecomeFileAddresses) {
  struct Case {
    const char* value;
    std::string address;  // empty: refused
  };
  // The scheme is matched whatever its case and the address stays as written. A path that starts
  // with Legal/ but climbs out through .. is refused although the file it reaches exists.
  const Case cases[] = {
      {"https://bingo.example/privacy.html", "https://bingo.example/privacy.html"},
      {"HTTP://bingo.example/terms", "HTTP://bingo.example/terms"},
      {"Legal/Terms.html", "file://" + (root_ / "Legal" / "Terms.html").string()},
      {"Legal/Missing.html", ""},
      {"Legal/../Config/Other.json", ""},
      {"Config/Other.json", ""},  // shipped, but not a document
      {"/etc/passwd", ""},
      {"javascript:alert(1)", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    engine::LogCapture log;
    EXPECT_EQ(SettingLinks::Resolve("PrivacyPolicy", c.value), c.address) << c.value;
    // Ties the log to the result both ways: a refused value is logged under its link's name, an
    // accepted one is not.
    EXPECT_EQ(log.Contains("SettingLinks: PrivacyPolicy"), c.address.empty()) << c.value;
  }
}

TEST_F(SettingLinksTest, TheTableGivesTheThreeLinksAndAMissingOneStaysEmpty) {
  std::ofstream(root_ / "Config" / "Links.json")
      << R"({"PrivacyPolicy": "Legal/Terms.html", "UserAgreement": 7, "ContactMail": "help@bingo.example"})";
  engine::LogCapture log;
  const SettingLinks links = SettingLinks::Load();
  EXPECT_EQ(links.privacyPolicy, "file://" + (root_ / "Legal" / "Terms.html").string());
  // The table holds the number 7 here. A value that is not text empties only its own link, and the
  // other two still load.
  EXPECT_EQ(links.userAgreement, "");
  EXPECT_TRUE(log.Contains("'Config/Links' has no text 'UserAgreement'"));
  EXPECT_EQ(links.contactMail, "help@bingo.example");

  std::filesystem::remove(root_ / "Config" / "Links.json");
  // Without a table, Load still returns, with all three links empty.
  const SettingLinks none = SettingLinks::Load();
  EXPECT_TRUE(none.privacyPolicy.empty() && none.userAgreement.empty() && none.contactMail.empty());
  EXPECT_TRUE(log.Contains("no table 'Config/Links'"));
}
