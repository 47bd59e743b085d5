// Server answers: the envelope reader, then what the login does with a 200 answer: the
// payload written back to text and read as user info and as remote configuration.
#include "engine/core/JsonRecord.h"
#include "sdk/core/RemoteConfig.h"
#include "sdk/core/ResponseStruct.h"
#include "sdk/core/UserInfo.h"

#include "FuzzSupport.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::Init();
  std::string error;
  const auto response = Mox::SDK::ResponseStruct::Parse(fuzzsupport::Text(data, size), error);
  if (!response) return 0;
  const std::string payload = engine::DumpJson(response->data);
  (void)Mox::SDK::UserInfo::FormatData(payload);
  (void)Mox::SDK::RemoteConfig::FormatData(payload);
  return 0;
}
