// The page the browser build runs in: its address's query parameters, its origin, a notice
// line shown over the game, and the storage the page mounted before the program started
// (IndexedDB through emscripten's IDBFS at kDataDir, or only memory when the browser gives
// none: private browsing, storage switched off). The page's script (tools/web/page/) holds
// the other half of each call. In desktop builds every call is a harmless stand-in.
#pragma once

#include <string>
#include <string_view>

namespace engine::web {

// Where the page keeps the game's data folder when the browser's storage is there.
inline constexpr const char* kDataDir = "/data";
// Where the data folder goes when it is not: files only in memory, gone with the page.
inline constexpr const char* kMemoryDataDir = "/memory";

// The value of ?name=... in the page's address; empty when it is absent.
std::string QueryParameter(std::string_view name);
// The page's origin ("http://127.0.0.1:8787"); empty outside the browser.
std::string Origin();
// Shows one line over the game (the same text again is shown once).
void ShowNotice(std::string_view text);
// True when the data folder is backed by the browser's persistent storage.
bool PersistentStorage();
// Copies the data folder to the browser's storage soon (coalesced: a copy under way is
// followed by one more); a failure (full quota) shows a notice and play goes on in memory.
void SyncStorage();

}  // namespace engine::web
