// The game's browser program: reads its options from the page's address (?script=NAME,
// ?fast=1, ?seed=N), talks to the server it was served from, keeps its data in the folder the
// page mounted on IndexedDB, and hands each animation frame to BingoApp. Nothing blocks: the
// browser calls Frame once per animation frame; --fast runs (fast=1) step the clock for a
// few milliseconds per frame and give the browser its turn while a request is out.
#if defined(__EMSCRIPTEN__)
#include "app/bingo/BingoApp.h"
#include "app/bingo/BingoOptions.h"
#include "app/bingo/WebAutomation.h"
#include "engine/app/Application.h"
#include "engine/platform/web/WebPage.h"
#include "sdk/core/HttpClient.h"
#include "sdk/core/platform/PlatformEditor.h"

#include <fmt/format.h>

#include <charconv>
#include <emscripten/emscripten.h>

namespace {

// Real time a fast run may take out of one animation frame.
constexpr double kFastBudgetSeconds = 0.010;

struct WebRun {
  BingoApp app;
  bool fast = false;
};

// clang-format off
EM_JS(void, bingo_web_exited, (int code), {
  if (Module.bingoExited) Module.bingoExited(code);
});
// Opens an address in a new tab: a web address as it is, a mail draft through the mail
// handler, and a document shipped with the game (a "file://" address of the page's file
// system) as a page of its own. Returns 0 when the browser opened nothing (a blocked pop-up).
EM_JS(int, bingo_web_open_url, (const char* url), {
  var address = UTF8ToString(url);
  try {
    if (address.startsWith('file://')) {
      var bytes = FS.readFile(address.substring(7));
      address = URL.createObjectURL(new Blob([bytes], {type: 'text/html'}));
    } else if (address.startsWith('mailto:')) {
      window.location.href = address;
      return 1;
    }
    // With 'noopener' the browser answers null even when it opened the tab: cut the link by hand.
    var tab = window.open(address, '_blank');
    if (!tab) return 0;
    tab.opener = null;
    return 1;
  } catch (e) {
    console.warn('bingo: cannot open ' + address + ': ' + e);
    return 0;
  }
});
EM_JS(void, bingo_web_copy, (const char* text), {
  if (navigator.clipboard) navigator.clipboard.writeText(UTF8ToString(text)).catch(function() {});
});
// clang-format on

void Frame(void* arg) {
  auto* run = static_cast<WebRun*>(arg);
  bool going = false;
  if (run->fast) {
    going = run->app.FastFrames(kFastBudgetSeconds, [run] {
      auto* http = run->app.App() ? run->app.App()->FindService<Mox::SDK::HttpClient>() : nullptr;
      return http && http->InFlight() > 0;
    });
  } else {
    going = run->app.Frame();
  }
  if (going) return;
  emscripten_cancel_main_loop();
  const int code = run->app.Finish();
  fmt::print("bingo: exit code {}\n", code);
  bingo_web_exited(code);
}

}  // namespace

int main() {
  BingoOptions options;
  options.fast = engine::web::QueryParameter("fast") == "1";
  const std::string seed = engine::web::QueryParameter("seed");
  if (!seed.empty()) {
    uint64_t value = 0;
    auto [end, ec] = std::from_chars(seed.data(), seed.data() + seed.size(), value);
    if (ec == std::errc() && end == seed.data() + seed.size()) options.seed = value;
  }
  // The page fetched the script named in its address into /scripts before the program started.
  const std::string script = engine::web::QueryParameter("script");
  if (!script.empty()) options.scriptFile = "/scripts/" + script;
  options.serverUrl = engine::web::Origin();
  options.dataDir = engine::web::PersistentStorage() ? engine::web::kDataDir : engine::web::kMemoryDataDir;
  if (engine::web::PersistentStorage()) options.afterCommit = [] { engine::web::SyncStorage(); };
  options.screenshotDir = "/screenshots";

  Mox::SDK::PlatformEditor::SetUrlOpener([](const std::string& url) { return bingo_web_open_url(url.c_str()) != 0; });
  Mox::SDK::PlatformEditor::SetClipboardSink([](const std::string& text) { bingo_web_copy(text.c_str()); });

  RegisterWebAutomation();
  auto* run = new WebRun{BingoApp(std::move(options)), false};  // lives as long as the page
  run->fast = engine::web::QueryParameter("fast") == "1";
  if (!run->app.Start()) {
    const int code = run->app.Finish();
    fmt::print(stderr, "[error] bingo: the game could not start (exit code {})\n", code);
    bingo_web_exited(code);
    return 0;
  }
  emscripten_set_main_loop_arg(Frame, run, 0, 0);
  return 0;
}
#endif
