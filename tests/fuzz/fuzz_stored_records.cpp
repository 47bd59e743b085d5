// Stored model records: a stored text read back into every game model's record, written out
// again, and read once more, as the models do at creation and at each save.
#include "engine/core/JsonRecord.h"
#include "game/bingo/LevelModel.h"
#include "game/economy/AdModel.h"
#include "game/economy/UserModel.h"
#include "game/features/onlinebox/OnlineBoxModel.h"
#include "game/features/signin/SigninModel.h"
#include "game/features/tasks/TaskModel.h"

#include "FuzzSupport.h"

namespace {
template <class T>
void RoundTrip(const engine::Json& json) {
  T record;
  engine::JsonReadIssues issues;
  (void)engine::FromJson(json, record, issues);
  const std::string text = engine::DumpJson(engine::ToJson(record));
  T again;
  (void)engine::FromJson(engine::ParseJson(text), again, issues);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::Init();
  const engine::Json json = engine::ParseJson(fuzzsupport::Text(data, size));
  if (json.is_discarded()) return 0;
  RoundTrip<AdData>(json);
  RoundTrip<LevelData>(json);
  RoundTrip<OnlineBoxData>(json);
  RoundTrip<SigninData>(json);
  RoundTrip<TaskData>(json);
  RoundTrip<UserData>(json);
  return 0;
}
