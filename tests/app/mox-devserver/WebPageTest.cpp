// mox-devserver --web: the page's files with their types and gzip copies, only plain names
// inside the page folder, and the page settings (the signing secrets) only with the page's
// token. Runs the real server on a free loopback port.
#include "tests/support/DevServerProcess.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The two secrets differ, so the settings test would notice them swapped. This one is also
// searched for in refused answers and in the server's log.
constexpr const char* kDebugSecret = "DebugSecretKey1234";
constexpr const char* kReleaseSecret = "ReleaseKey123456";
// Has 32 characters; the token test sends copies one character shorter and one longer.
constexpr const char* kToken = "0123456789abcdef0123456789abcdef";

// Creates missing parent folders first, as the script file needs, and writes in binary mode so
// that the bytes land unchanged. The file is closed when the statement ends.
void Write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

// Lays out a small page folder, then starts a server on it for each test; the files must exist
// before a request asks for them.
class WebPageServer : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running at the same time apart; a folder left by an
    // earlier process with the same id is cleared first.
    dir_ = fs::temp_directory_path() / ("bingo-webpage-test-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    Write(dir_ / "index.html", "<html>plain</html>");
    // Only the first two bytes are those of real gzip data. The text differs from the plain page,
    // so a test can tell which of the two files was served.
    Write(dir_ / "index.html.gz", std::string("\x1f\x8b fake gzip of the page", 24));
    // The length is given because the data starts with a zero byte; read as a C string it would be
    // empty.
    Write(dir_ / "bingo.wasm", std::string("\0asm\1\0\0\0", 8));
    Write(dir_ / "bingo.js", "var Module;");
    Write(dir_ / "scripts" / "demo.script", "quit\n");
    // Lies beside the page folder, one step up, where a path that climbs out would reach it. Its
    // content is the word the tests look for in answers.
    Write(dir_.parent_path() / ("bingo-webpage-outside-" + std::to_string(::getpid())), "outside");
    ASSERT_TRUE(server_.Start(kDebugSecret, kReleaseSecret, {"--web", dir_.string(), "--web-token", kToken}))
        << server_.Error();
  }
  void TearDown() override {
    // The server is stopped before the files it serves are removed.
    server_.Stop();
    fs::remove_all(dir_);
    fs::remove(dir_.parent_path() / ("bingo-webpage-outside-" + std::to_string(::getpid())));
  }
  httplib::Result Get(const std::string& path, httplib::Headers headers = {}) {
    httplib::Client client(server_.Url());
    // Keeps the body as it was sent: the fake gzip copy could not be unpacked, and the tests
    // compare its raw bytes.
    client.set_decompress(false);
    client.set_read_timeout(10, 0);
    return client.Get(path, headers);
  }

  fs::path dir_;
  testsupport::DevServerProcess server_;
};

TEST_F(WebPageServer, ServesThePageFilesWithTheirTypesAndGzipCopies) {
  struct Case {
    std::string path;
    bool gzip;
    std::string type;
    std::string encoding;
    std::string body;
  };
  // The page is asked for with and without gzip accepted, and a file without a gzip copy must come
  // plain even when gzip is accepted.
  const Case cases[] = {
      {"/", true, "text/html; charset=utf-8", "gzip", std::string("\x1f\x8b fake gzip of the page", 24)},
      {"/", false, "text/html; charset=utf-8", "", "<html>plain</html>"},
      {"/index.html", false, "text/html; charset=utf-8", "", "<html>plain</html>"},
      {"/bingo.wasm", true, "application/wasm", "", std::string("\0asm\1\0\0\0", 8)},  // no gzip copy
      {"/bingo.js", false, "text/javascript; charset=utf-8", "", "var Module;"},
      {"/scripts/demo.script", false, "text/plain; charset=utf-8", "", "quit\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path + (c.gzip ? " (gzip)" : ""));
    httplib::Headers headers;
    if (c.gzip) headers.emplace("Accept-Encoding", "gzip, deflate");
    auto res = Get(c.path, headers);
    // A request that got no answer yields an empty result, which must not be dereferenced.
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->get_header_value("Content-Type"), c.type);
    // A missing header reads as an empty string, so an empty expectation means that no encoding
    // was declared.
    EXPECT_EQ(res->get_header_value("Content-Encoding"), c.encoding);
    EXPECT_EQ(res->body, c.body);
  }
  // The API's own routes are still there.
  auto health = Get("/health");
  ASSERT_TRUE(health);
  EXPECT_EQ(health->status, 200);
}

TEST_F(WebPageServer, ServesNothingOutsideThePageFolder) {
  const std::string outside = "bingo-webpage-outside-" + std::to_string(::getpid());
  // Climbs out with plain dots, with encoded dots (%2e) and with encoded slashes (%2f), then a
  // hidden name, a missing file, a bare folder and a deeper path. The path through scripts back to
  // index.html ends at a real page file and must still be refused.
  const std::string paths[] = {
      "/../" + outside, "/%2e%2e/" + outside, "/scripts/../index.html", "/scripts/..%2f..%2f" + outside, "/.hidden",
      "/missing.js",    "/scripts/",          "/scripts/a/b.script"};
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    auto res = Get(path);
    ASSERT_TRUE(res);
    EXPECT_NE(res->status, 200);
    EXPECT_EQ(res->body.find("outside"), std::string::npos);
  }
}

TEST_F(WebPageServer, HandsTheSecretsOnlyWithThePageToken) {
  // The empty entry sends no token header at all. The last two are the right token cut to 31
  // characters and extended to 33, so a comparison of only a common prefix would fail here.
  for (const std::string token :
       {"", "wrong", "0123456789abcdef0123456789abcde", "0123456789abcdef0123456789abcdef0"}) {
    SCOPED_TRACE("token '" + token + "'");
    httplib::Headers headers;
    if (!token.empty()) headers.emplace("X-Bingo-Token", token);
    auto res = Get("/web/settings", headers);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 403);
    EXPECT_EQ(res->body.find(kDebugSecret), std::string::npos);
  }
  auto res = Get("/web/settings", {{"X-Bingo-Token", kToken}});
  ASSERT_TRUE(res);
  ASSERT_EQ(res->status, 200);
  // Tells browsers and caches not to store an answer that carries the secrets.
  EXPECT_EQ(res->get_header_value("Cache-Control"), "no-store");
  const auto settings = nlohmann::json::parse(res->body);
  EXPECT_EQ(settings.at("MOX_DEBUG_SECRET_KEY"), kDebugSecret);
  EXPECT_EQ(settings.at("MOX_RELEASE_SECRET_KEY"), kReleaseSecret);
  // Checked after the secrets were handed out, so the log already covers the successful request as
  // well as the refused ones.
  EXPECT_EQ(server_.Log().find(kDebugSecret), std::string::npos) << "the secret never reaches the log";
}

// Needs no page folder, since both commands are expected to end by themselves with an error. Port
// 0 asks for any free port, so a busy port cannot be the cause.
TEST(WebPageOptions, NetworkHostsOnlyWithWebAndLoopbackByDefault) {
  std::string output;
  // A host off loopback is refused without --web --allow-network, and --allow-network alone too.
  EXPECT_NE(testsupport::DevServerProcess::RunToEnd({"--host", "0.0.0.0", "--port", "0"}, output), 0);
  EXPECT_NE(testsupport::DevServerProcess::RunToEnd({"--allow-network", "--port", "0"}, output), 0);
  EXPECT_NE(output.find("--allow-network needs --web"), std::string::npos) << output;
}

}  // namespace
