// The SDK's tables: a JSON text read as the cash-out tables, as the SDK root loads them.
#include "sdk/cashout/MoxWithdrawConfig.h"
#include "sdk/cashout/WithdrawConfig.h"

#include "FuzzSupport.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::Init();
  Mox::SDK::JsonRead::Json json;
  try {
    json = Mox::SDK::JsonRead::Parse(fuzzsupport::Text(data, size));
  } catch (const Mox::SDK::JsonRead::Error&) {
    return 0;  // the loaders catch this and log it
  }
  std::string error;
  (void)Mox::SDK::MoxWithdrawConfig::Parse(json, error);
  (void)Mox::SDK::WithdrawConfig::Parse(json, error);
  return 0;
}
