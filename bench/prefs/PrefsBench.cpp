// Preference-store save latency: one write plus its flush, as a model's Save() does, on a
// file in a fresh temporary folder.
#include "engine/prefs/SqlitePreferenceStore.h"
#include "tests/support/TempDir.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

using testsupport::TempDir;

// A model record of about the size the game stores (a JSON text of a few hundred bytes).
void BM_WriteAndFlush(benchmark::State& state) {
  TempDir dir;
  auto store = engine::SqlitePreferenceStore::Open(dir.Path());
  if (!store) {
    state.SkipWithError("cannot open the store");
    return;
  }
  for (int i = 0; i < 50; ++i) store->SetString("Model" + std::to_string(i), std::string(300, 'x'));
  store->Flush();
  std::string record(300, 'r');
  int64_t n = 0;
  for (auto _ : state) {
    record.replace(0, 20, std::to_string(++n));
    store->SetString("UserModel", record);
    if (!store->Flush()) state.SkipWithError("flush failed");
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WriteAndFlush)->Unit(benchmark::kMicrosecond);

}  // namespace
