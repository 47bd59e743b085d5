// The launch of the real program, driven by the shipped scripts: with the server down, or
// answering with records it cannot have meant, three failed logins 2 s apart and the
// broken-network view whose button quits; with the server up, one login, the loading bar,
// the tables and controllers and the main view asked for.
#include "GameRun.h"
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

TEST(LaunchScriptTest, ServerDownGivesThreeLoginsTwoSecondsApartThenBrokenNetwork) {
  e2e::GameRun world;
  const e2e::GameResult r = world.Run(e2e::GameRun::Script("server_down.txt"));
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const auto times = e2e::LoginAttemptTimes(r.output);
  ASSERT_EQ(times.size(), 3u) << r.output;
  EXPECT_NEAR(times[1] - times[0], 2, 0.1);
  EXPECT_NEAR(times[2] - times[1], 2, 0.1);
  EXPECT_NE(r.output.find("LoadingView: login attempt 3 failed"), std::string::npos);
  EXPECT_NE(r.output.find("3 failed logins; opening BrokenNetwork"), std::string::npos);
  EXPECT_NE(r.output.find("PlatformEditor: QuitApp"), std::string::npos) << "the button quits";
  EXPECT_EQ(r.output.find("opening MainView"), std::string::npos);
  EXPECT_EQ(r.output.find("QuitDidNotHappen"), std::string::npos) << r.output;
}

TEST(LaunchScriptTest, AnswersOfTheWrongKindsFailTheLoginsThenBrokenNetwork) {
  for (const char* fault : {"bad-user-info", "bad-remote-config"}) {
    SCOPED_TRACE(fault);
    e2e::GameRun world;
    ASSERT_TRUE(world.StartServer({"--fault", fault})) << world.Error();
    const e2e::GameResult r = world.Run(e2e::GameRun::Script("server_down.txt"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(e2e::LoginAttemptTimes(r.output).size(), 3u) << r.output;
    EXPECT_NE(r.output.find("3 failed logins; opening BrokenNetwork"), std::string::npos);
    EXPECT_EQ(r.output.find("opening MainView"), std::string::npos);
  }
}

TEST(LaunchScriptTest, ServerUpLogsInOnceLoadsAndAsksForTheMainView) {
  e2e::GameRun world;
  ASSERT_TRUE(world.StartServer()) << world.Error();
  const e2e::GameResult r = world.Run(e2e::GameRun::Script("launch_login.txt"));
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(e2e::LoginAttemptTimes(r.output).size(), 1u) << r.output;
  EXPECT_NE(r.output.find("LoadingView: logged in"), std::string::npos);
  EXPECT_NE(r.output.find("opening MainView"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("gamestyle ,属性:{\"gamestyle\":false}"), std::string::npos) << r.output;
  const size_t pref = r.output.find("pref UserModel = ");
  ASSERT_NE(pref, std::string::npos) << r.output;
  const size_t start = pref + std::string("pref UserModel = ").size();
  const auto stored = nlohmann::json::parse(r.output.substr(start, r.output.find('\n', start) - start), nullptr, false);
  EXPECT_EQ(stored.value("isTrackOrganic", false), true) << stored.dump();
  EXPECT_NE(world.ServerLog().find("doCommonUserInfo"), std::string::npos) << world.ServerLog();

  // The next launch in the same data folder does not report the event again.
  const e2e::GameResult again = world.Run(e2e::GameRun::Script("launch_login.txt"));
  ASSERT_EQ(again.exitCode, 0) << again.output;
  EXPECT_NE(again.output.find("opening MainView"), std::string::npos);
  EXPECT_EQ(again.output.find("gamestyle ,属性"), std::string::npos);
}
