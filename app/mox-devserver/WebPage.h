// mox-devserver --web DIR: serves the game's browser build (tools/web/build.sh) from DIR on
// the same origin as the API, so the page needs no cross-origin rules. Only plain file names
// in DIR and DIR/scripts are served, with their types (application/wasm for the program) and,
// to browsers that take it, the gzip copy made at build time. GET /web/settings hands the
// page its signing secrets, and only with the page's token (a random text printed with the
// page's address), so that no other program on the machine can read them from the server.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace httplib {
class Server;
}

namespace devserver {

struct WebPageOptions {
  std::filesystem::path dir;  // the built page; empty: no page served
  std::string token;          // what X-Bingo-Token must hold to read the settings
  std::string debugSecret;
  std::string releaseSecret;
};

// The content type of a served file by its name ("application/octet-stream" when unknown).
std::string_view WebContentType(std::string_view fileName);
// True for a name the page server serves: letters, digits, '_', '-' and '.', not starting
// with '.', at most 128 characters.
bool IsServableName(std::string_view fileName);
// A fresh token: 32 hexadecimal digits from the system's random source.
std::string NewWebToken();
// Equal texts, compared in time that does not depend on where they differ.
bool SameToken(std::string_view a, std::string_view b);

// Registers the page's routes on the server.
void InstallWebPage(httplib::Server& server, const WebPageOptions& options);

}  // namespace devserver
