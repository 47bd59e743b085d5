// The browser build's calls into its page (EM_JS functions backed by tools/web/page/bingo.js).
#include "engine/platform/web/WebPage.h"

#if defined(__EMSCRIPTEN__)
#include <cstdlib>
#include <emscripten/emscripten.h>

// clang-format off
EM_JS(char*, bingo_web_query, (const char* name), {
  var value = new URLSearchParams(window.location.search).get(UTF8ToString(name));
  if (value === null) return 0;
  var size = lengthBytesUTF8(value) + 1;
  var out = _malloc(size);
  stringToUTF8(value, out, size);
  return out;
});
// The result is allocated on the program's heap and must be freed by the caller, which Take()
// does. The extra byte holds the terminating zero that lengthBytesUTF8 leaves out.
EM_JS(char*, bingo_web_origin, (), {
  var value = window.location.origin;
  var size = lengthBytesUTF8(value) + 1;
  var out = _malloc(size);
  stringToUTF8(value, out, size);
  return out;
});
// A page that defines no such hook simply shows nothing.
EM_JS(void, bingo_web_notice, (const char* text), {
  if (Module.bingoShowNotice) Module.bingoShowNotice(UTF8ToString(text));
});
EM_JS(int, bingo_web_persistent, (), {
  return Module.bingoStorage === 'persistent' ? 1 : 0;
});
EM_JS(void, bingo_web_sync, (), {
  if (Module.bingoSyncStorage) Module.bingoSyncStorage();
});
// clang-format on

namespace engine::web {

namespace {
// Owns the buffer it is given: copies it, then frees it. Null becomes an empty string, so callers
// cannot tell an absent parameter from an empty one.
std::string Take(char* text) {
  if (!text) return {};
  std::string out(text);
  std::free(text);
  return out;
}
}  // namespace

// A string_view need not end in a zero, so a temporary string supplies one; it lives until the
// whole call has finished.
std::string QueryParameter(std::string_view name) { return Take(bingo_web_query(std::string(name).c_str())); }
std::string Origin() { return Take(bingo_web_origin()); }
void ShowNotice(std::string_view text) { bingo_web_notice(std::string(text).c_str()); }
bool PersistentStorage() { return bingo_web_persistent() != 0; }
void SyncStorage() { bingo_web_sync(); }

}  // namespace engine::web

#else

namespace engine::web {

std::string QueryParameter(std::string_view) { return {}; }
std::string Origin() { return {}; }
void ShowNotice(std::string_view) {}
bool PersistentStorage() { return false; }
void SyncStorage() {}

}  // namespace engine::web

#endif
