// Secrets and build settings: environment before file, the file must be private, bad files
// are refused with a line that never holds the secret; base addresses are checked.
#include "engine/core/Log.h"
#include "tests/sdk/SdkTestFixture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

using namespace Mox::SDK;
namespace fs = std::filesystem;

namespace {

// Checks where the SDK takes its secrets from and which base addresses it accepts. The fixture
// points XDG_CONFIG_HOME at a fresh temporary folder, clears both secret variables and calls
// Reload, so the settings of the machine running the tests can't decide a result. A test then
// writes a file or sets a variable and reads the value back through SDKSecrets or SDKConstant.
class SDKSecretsTest : public sdktest::SdkTest {
 protected:
  void SetUp() override {
    SdkTest::SetUp();
    dir = testsupport::MakeTempDir("sdk-secrets");
    setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
    unsetenv("MOX_DEBUG_SECRET_KEY");
    unsetenv("MOX_RELEASE_SECRET_KEY");
    SDKSecrets::Reload();
  }
  void TearDown() override {
    unsetenv("XDG_CONFIG_HOME");
    fs::remove_all(dir);
  }
  fs::path Write(const std::string& text, mode_t mode) {
    const fs::path file = fs::path(dir) / "bingo" / "secrets.json";
    fs::create_directories(file.parent_path());
    // The temporary stream closes at the end of the statement, so the text is on file before the
    // mode changes, and opening it again replaces the text of an earlier case. The explicit chmod
    // is needed because a new file's mode depends on the umask and an existing file keeps its old
    // one.
    std::ofstream(file) << text;
    chmod(file.c_str(), mode);
    return file;
  }
  std::string dir;
};

constexpr const char* kFile =
    R"({"MOX_DEBUG_SECRET_KEY": "FileDebugSecret123", "MOX_RELEASE_SECRET_KEY": "FileRelease12345"})";

}  // namespace

TEST_F(SDKSecretsTest, APrivateFileInTheConfigFolderIsRead) {
  // The file is written after SetUp's Reload and no other Reload follows, so this passes only if
  // the file is read on demand.
  const fs::path file = Write(kFile, 0600);
  EXPECT_EQ(SDKSecrets::DefaultFile(), file);
  EXPECT_EQ(SDKConstant::DEBUG_SECRET_KEY(), "FileDebugSecret123");
  EXPECT_EQ(SDKConstant::RELEASE_SECRET_KEY(), "FileRelease12345");
}

TEST_F(SDKSecretsTest, TheEnvironmentWinsOverTheFile) {
  Write(kFile, 0600);
  setenv("MOX_DEBUG_SECRET_KEY", "EnvDebugSecret1234", 1);
  SDKSecrets::Reload();
  EXPECT_EQ(SDKSecrets::Debug(), "EnvDebugSecret1234");
  EXPECT_EQ(SDKSecrets::Release(), "FileRelease12345");
}

TEST_F(SDKSecretsTest, BadFilesAreRefusedWithoutShowingTheSecret) {
  struct Case {
    const char* text;
    mode_t mode;
    const char* line;
  };
  const Case cases[] = {
      {kFile, 0644, "accessible by other users"},
      {kFile, 0640, "accessible by other users"},
      {"not json", 0600, "is not a JSON object"},
      {R"({"MOX_DEBUG_SECRET_KEY": 5})", 0600, "has no text member MOX_DEBUG_SECRET_KEY"},
  };
  for (const Case& c : cases) {
    Write(c.text, c.mode);
    SDKSecrets::Reload();
    // Capturing starts after Reload, so the expected line has to come from the Debug call below.
    engine::LogCapture log;
    EXPECT_EQ(SDKSecrets::Debug(), "") << c.line;
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.line)) << c.line;
    for (const auto& r : log.Records()) EXPECT_EQ(r.text.find("FileDebugSecret123"), std::string::npos) << r.text;
  }
}

TEST_F(SDKSecretsTest, NoSecretAnywhereIsAnErrorLine) {
  engine::LogCapture log;
  EXPECT_EQ(SDKSecrets::Release(), "");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "MOX_RELEASE_SECRET_KEY is not set"));
}

TEST_F(SDKSecretsTest, BaseAddressesAreSettingsWithAFixedForm) {
  struct Case {
    const char* url;
    bool ok;
    const char* release;
  };
  const Case cases[] = {
      {"http://127.0.0.1:8080", true, "http://127.0.0.1:8080"},
      {"https://api.example.com/", true, "https://api.example.com"},
      {"http://[::1]:9000", true, "http://[::1]:9000"},
      {"ftp://example.com", false, nullptr},
      {"https://example.com/path", false, nullptr},
      {"https://", false, nullptr},
      {"example.com", false, nullptr},
  };
  for (const Case& c : cases) {
    const std::string before = SDKConstant::RELEASE_URL();
    EXPECT_EQ(SDKConstant::SetReleaseUrl(c.url), c.ok) << c.url;
    EXPECT_EQ(SDKConstant::RELEASE_URL(), c.ok ? std::string(c.release) : before) << c.url;
    EXPECT_EQ(SDKConstant::TEST_URL(), SDKConstant::RELEASE_URL() + "/testenv");
  }
}
