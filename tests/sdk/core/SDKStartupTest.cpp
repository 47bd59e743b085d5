// The SDK root: its start-up, native answer dispatch by call identifier, and the message path
// that carries answers to it on a later frame.
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "sdk/core/platform/NativeMessages.h"
#include "tests/sdk/SdkTestFixture.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Mox::SDK;

namespace {
class SDKStartupTest : public sdktest::SdkTest {};
}  // namespace

TEST_F(SDKStartupTest, StartUpBuildsTheRootAndRunsTheHooksInOrder) {
  std::vector<std::string> order;
  SDKModules::Get().languageInit = [&] { order.push_back("language"); };
  SDKModules::Get().slotConfigInit = [&] { order.push_back("slot"); };
  SDKModules::Get().scratchCardConfigInit = [&] { order.push_back("scratch"); };
  SDKModules::Get().withdrawConfigInit = [&] { order.push_back("withdraw"); };
  // A second root (as another scene would make) runs its own start-up and takes over.
  engine::SceneObject* holder = engine::SceneObject::Create("Second");
  // The hooks have run when AddComponent returns; no frame step is needed.
  auto* second = holder->AddComponent<SDKStartup>(Settings());
  EXPECT_EQ(order, (std::vector<std::string>{"language", "slot", "scratch", "withdraw"}));
  EXPECT_EQ(SDKStartup::instance(), second);
  EXPECT_NE(holder->Find("Audio"), nullptr);
  EXPECT_NE(holder->Find("Pool"), nullptr);
  EXPECT_NE(engine::SceneObject::FindPath("MoxSDK/Views"), nullptr);
  EXPECT_NE(engine::SceneObject::FindPath("MoxSDK/SDKCamera"), nullptr);
  // The first root keeps its camera although the second has taken over as the instance.
  EXPECT_EQ(root->sdkCamera.Get(), engine::SceneObject::FindPath("MoxSDK/SDKCamera"));
  holder->Destroy();
  // Destroy takes effect by the next step. The instance then becomes null and doesn't fall back to
  // the first root, which still exists.
  app.Step(0.02);
  EXPECT_EQ(SDKStartup::instance(), nullptr) << "a destroyed root is not handed out";
}

TEST_F(SDKStartupTest, CallIdentifiersCountFromOneAndAnswersReachTheirCallback) {
  std::vector<std::string> first, second;
  // Identifiers are handed out as decimal text, ready to be put in front of the bar in a message.
  EXPECT_EQ(root->bindCallBack([&](const std::string& p) { first.push_back(p); }), "1");
  EXPECT_EQ(root->bindCallBack([&](const std::string& p) { second.push_back(p); }), "2");
  engine::LogCapture log;
  root->SDKCallBack("2|AdReward");
  EXPECT_TRUE(first.empty());
  EXPECT_EQ(second, (std::vector<std::string>{"AdReward"}));
  // The raw message is logged at warning level even when its callback is found.
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Sdk回调=2|AdReward"));
}

TEST_F(SDKStartupTest, MessagesAreSplitAtTheBar) {
  std::vector<std::string> got;
  root->bindCallBack([&](const std::string& p) { got.push_back(p); });
  struct Case {
    const char* message;
    std::vector<std::string> payloads;
  };
  // The expected lists tell no call from a call with empty text: "1" gives {}, while "1|" gives
  // one empty payload. In "1|a|b" the payload ends at the second bar, so a payload can't carry a
  // bar itself.
  const Case cases[] = {
      {"1|a|b", {"a"}},  // text after a second bar is not part of the payload
      {"1|", {""}},      // an empty payload still answers
      {"1", {}},         // no bar: ignored
      {"|1", {}},        // an empty id names no call
      {"1|AdShown", {"AdShown"}},
  };
  for (const Case& c : cases) {
    // One callback, bound as "1", serves the five messages; only the record of its calls is
    // emptied.
    got.clear();
    root->SDKCallBack(c.message);
    EXPECT_EQ(got, c.payloads) << c.message;
  }
}

TEST_F(SDKStartupTest, AnUnknownIdIsLoggedAndChangesNothing) {
  int calls = 0;
  root->bindCallBack([&](const std::string&) { ++calls; });
  engine::LogCapture log;
  root->SDKCallBack("7|1");
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Sdk回调=7|1"));
  // An unknown id gives two warnings, the raw message and this one, which says that no callback
  // has the id.
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "未找到回调ID"));
  EXPECT_EQ(root->BoundCallbackCount(), 1u);
}

TEST_F(SDKStartupTest, OneCallMayBeAnsweredManyTimes) {
  std::vector<std::string> states;
  const std::string id = root->bindCallBack([&](const std::string& p) { states.push_back(p); });
  // The id isn't used up by its first answer, as an ad reports several states through one
  // callback.
  for (const char* s : {"AdLoaded", "AdShown", "AdReward", "AdHidden"}) root->SDKCallBack(id + "|" + s);
  EXPECT_EQ(states, (std::vector<std::string>{"AdLoaded", "AdShown", "AdReward", "AdHidden"}));
  EXPECT_EQ(root->BoundCallbackCount(), 1u) << "entries stay for later answers";
}

TEST_F(SDKStartupTest, NativeMessagesArriveOnALaterFrameAndNeverReentrantly) {
  std::vector<std::string> got;
  std::string id;
  // The id is declared first and captured by reference: it gets its value only when bindCallBack
  // returns, and the lambda reads it later, during delivery.
  id = root->bindCallBack([&](const std::string& p) {
    got.push_back(p);
    // Answering from inside an answer waits for the next frame.
    if (p == "first") NativeMessages::Instance().Send("MoxSDK", "SDKCallBack", id + "|second");
  });
  NativeMessages::Instance().Send("MoxSDK", "SDKCallBack", id + "|first");
  EXPECT_TRUE(got.empty()) << "not delivered inside the call that sent it";
  // A step delivers what was waiting when it began. The "second" sent during this delivery stays
  // queued for the next step, so answers that trigger answers can't hold up one frame.
  app.Step(1.0 / 60);
  EXPECT_EQ(got, (std::vector<std::string>{"first"}));
  app.Step(1.0 / 60);
  EXPECT_EQ(got, (std::vector<std::string>{"first", "second"}));
}

TEST_F(SDKStartupTest, MessagesForUnknownObjectsOrOperationsAreDropped) {
  engine::LogCapture log;
  // Send takes both messages without complaint; object and operation are looked up on delivery, so
  // the log is read after the step.
  NativeMessages::Instance().Send("Nobody", "SDKCallBack", "1|x");
  NativeMessages::Instance().Send("MoxSDK", "Other", "1|x");
  app.Step(1.0 / 60);
  EXPECT_TRUE(log.Contains("no object 'Nobody'"));
  EXPECT_TRUE(log.Contains("has no operation Other"));
  // What can't be delivered is removed, not kept for another try.
  EXPECT_EQ(NativeMessages::Instance().Pending(), 0);
}
