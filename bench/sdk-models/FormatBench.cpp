// Cost of the SDK's amount texts: SDK views format balances and gear amounts on every
// refresh, and the decimal rounding works on text rather than on the binary value.
#include "engine/core/Services.h"
#include "engine/prefs/PreferenceStore.h"
#include "sdk/cashout/WithdrawConfig.h"
#include "sdk/infra/DecimalText.h"
#include "sdk/infra/LanguagesTool.h"
#include "sdk/infra/MoxUnitFormat.h"

#include <benchmark/benchmark.h>

using namespace Mox::SDK;

namespace {

void SetUpCash() {
  engine::Preferences::Install(nullptr);
  engine::Preferences::SetString(LanguagesTool::kLanguageKey, "English");
  LanguagesTool::Instance().InitLanguageProperty();
  WithdrawConfig config;
  config.pays = {{SDKLanguageType::English, 1, "$", {}}};
  WithdrawConfig::SetInstance(config);
}

void BM_DecimalFixed(benchmark::State& state) {
  engine::Services game;  // this benchmark\'s own game
  double v = 1234.5678;
  for (auto _ : state) {
    benchmark::DoNotOptimize(DecimalText::Fixed(v, 2));
    v += 0.01;
  }
}
BENCHMARK(BM_DecimalFixed);

void BM_ToCoin(benchmark::State& state) {
  engine::Services game;  // this benchmark\'s own game
  double v = 987654321.0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(MoxUnitFormat::ToCoin(v, "+"));
    v += 1;
  }
}
BENCHMARK(BM_ToCoin);

void BM_ToCash(benchmark::State& state) {
  engine::Services game;  // this benchmark\'s own game
  SetUpCash();
  engine::Money v = engine::Money::Units(1250);
  for (auto _ : state) {
    benchmark::DoNotOptimize(MoxUnitFormat::ToCash(v, true));
    v += engine::Money::Units(1);
  }
}
BENCHMARK(BM_ToCash);

}  // namespace
