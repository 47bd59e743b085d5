// The SDK's tables: a JSON text read as the cash-out tables, as the SDK root loads them.
#include "engine/core/RecordReader.h"
#include "sdk/cashout/MoxWithdrawConfig.h"
#include "sdk/cashout/WithdrawConfig.h"

#include "FuzzSupport.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::Init();
  engine::RecordReader reader(engine::Leniency::Strict);
  const engine::Json json = reader.Parse(fuzzsupport::Text(data, size));
  if (!reader.ok()) return 0;  // the loaders log this
  std::string error;
  (void)Mox::SDK::MoxWithdrawConfig::Parse(json, error);
  (void)Mox::SDK::WithdrawConfig::Parse(json, error);
  return 0;
}
