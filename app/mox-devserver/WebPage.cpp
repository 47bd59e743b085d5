// The page server of mox-devserver --web.
#include "WebPage.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>

namespace devserver {

namespace fs = std::filesystem;

namespace {

// The length test comes first because the subtraction would wrap around for a text shorter than
// the suffix.
bool EndsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

bool AcceptsGzip(const httplib::Request& req) {
  const std::string accepted = req.get_header_value("Accept-Encoding");
  return accepted.find("gzip") != std::string::npos;
}

// Returns null for a missing file, a directory or a file that cannot be opened, but a non-null
// empty text for an empty file, so callers can tell the two apart. The error_code overload keeps a
// failed lookup from throwing.
std::shared_ptr<std::string> ReadFile(const fs::path& file) {
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) return nullptr;
  std::ifstream in(file, std::ios::binary);
  if (!in) return nullptr;
  auto text = std::make_shared<std::string>();
  std::ostringstream out;
  out << in.rdbuf();
  *text = std::move(out).str();
  return text;
}

// Sends dir/name (or its gzip copy), or leaves the answer as a 404.
void ServeFile(const fs::path& dir, const std::string& name, const httplib::Request& req, httplib::Response& res) {
  // The name comes from the request's URL, so it must pass this test before it is joined to a
  // directory.
  if (!IsServableName(name)) {
    res.status = 404;
    return;
  }
  const fs::path file = dir / name;
  std::shared_ptr<std::string> body;
  bool gzip = false;
  if (AcceptsGzip(req)) {
    // For "app.wasm" this tries "app.wasm.gz" and falls back to the plain file if there is none.
    // The content type below is still taken from the name without ".gz".
    body = ReadFile(fs::path(file.string() + ".gz"));
    gzip = body != nullptr;
  }
  if (!body) body = ReadFile(file);
  if (!body) {
    res.status = 404;
    return;
  }
  if (gzip) {
    res.set_header("Content-Encoding", "gzip");
    // cpp-httplib compresses text answers for clients that take gzip or brotli, even one
    // that is compressed already; the copy made at build time must go out as it is.
    const_cast<httplib::Request&>(req).headers.erase("Accept-Encoding");
  }
  // Sent with the plain form as well, so that a cache keeps the two forms apart.
  res.set_header("Vary", "Accept-Encoding");
  res.set_header("Cache-Control", "no-cache");
  res.set_header("X-Content-Type-Options", "nosniff");
  res.set_header("Referrer-Policy", "no-referrer");  // the page's address holds its token
  res.set_content(*body, std::string(WebContentType(name)));
  res.status = 200;
}

}  // namespace

std::string_view WebContentType(std::string_view name) {
  if (EndsWith(name, ".html")) return "text/html; charset=utf-8";
  if (EndsWith(name, ".js")) return "text/javascript; charset=utf-8";
  if (EndsWith(name, ".wasm")) return "application/wasm";
  if (EndsWith(name, ".json")) return "application/json";
  if (EndsWith(name, ".script") || EndsWith(name, ".txt")) return "text/plain; charset=utf-8";
  return "application/octet-stream";
}

bool IsServableName(std::string_view name) {
  // Refusing a leading dot excludes hidden files as well as "." and "..".
  if (name.empty() || name.size() > 128 || name.front() == '.') return false;
  for (const char c : name) {
    const bool ok =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
    if (!ok) return false;
  }
  // Two dots in a row are refused anywhere: "a.b" passes, "a..b" does not.
  return name.find("..") == std::string_view::npos;
}

std::string NewWebToken() {
  std::random_device device;
  std::string token;
  const char* hex = "0123456789abcdef";
  // Each draw contributes its low four bits, so 32 digits carry 128 bits.
  for (int i = 0; i < 32; ++i) token.push_back(hex[device() & 15]);
  return token;
}

// The loop runs over all of `a`, the expected token, and gathers differences instead of returning
// at the first. A shorter `b` is compared as if padded with zeros, and unequal lengths have
// already set diff. An empty expected token matches nothing, so an unset token keeps the settings
// closed.
bool SameToken(std::string_view a, std::string_view b) {
  unsigned diff = a.size() == b.size() ? 0u : 1u;
  for (size_t i = 0; i < a.size(); ++i)
    diff |= static_cast<unsigned char>(a[i]) ^ static_cast<unsigned char>(i < b.size() ? b[i] : 0);
  return diff == 0 && !a.empty();
}

// The handlers keep copies of the directory and the options, so the caller's object may go away
// after this call.
void InstallWebPage(httplib::Server& server, const WebPageOptions& options) {
  const fs::path dir = options.dir;
  server.Get("/",
             [dir](const httplib::Request& req, httplib::Response& res) { ServeFile(dir, "index.html", req, res); });
  server.Get(R"(/scripts/([^/]+))", [dir](const httplib::Request& req, httplib::Response& res) {
    ServeFile(dir / "scripts", req.matches[1], req, res);
  });
  server.Get("/web/settings", [options](const httplib::Request& req, httplib::Response& res) {
    // Set before the token test, so neither the secrets nor a refusal is stored by the browser.
    res.set_header("Cache-Control", "no-store");
    if (!SameToken(options.token, req.get_header_value("X-Bingo-Token"))) {
      std::fprintf(stderr, "mox-devserver: page settings refused: no or a wrong page token\n");
      res.status = 403;
      res.set_content(R"({"status":403,"msg":"the page token is missing or wrong"})", "application/json");
      return;
    }
    nlohmann::json settings = {{"MOX_DEBUG_SECRET_KEY", options.debugSecret}};
    // The member is left out, not sent empty, when there is no release secret.
    if (!options.releaseSecret.empty()) settings["MOX_RELEASE_SECRET_KEY"] = options.releaseSecret;
    res.set_content(settings.dump(), "application/json");
  });
  // Matches any single path segment, including "/health". The library takes the first registered
  // route that matches, so fixed one-segment GET routes must be registered before this one.
  server.Get(R"(/([^/]+))",
             [dir](const httplib::Request& req, httplib::Response& res) { ServeFile(dir, req.matches[1], req, res); });
}

}  // namespace devserver
