// The level commands of automation scripts: their time-outs follow the same rule as the
// built-in waits, checked when the script is read.
#include "engine/app/Application.h"
#include "engine/automation/AutomationDriver.h"
#include "engine/time/Clock.h"
#include "game/bingo/LevelAutomation.h"

#include <gtest/gtest.h>

#include <memory>

// Registers the level commands, then reads one short script per case into a new driver and
// compares the result with the expected one. Nothing is run here, so a bad TIMEOUT has to be
// refused by LoadText itself.
TEST(LevelAutomationTest, WaitViewTimeoutsMustBeSecondsFromZeroToADay) {
  engine::Application app{std::make_unique<engine::SteppedClockSource>()};
  RegisterLevelAutomation();
  struct Case {
    const char* script;
    bool loads;
  };
  // Leaving the time-out off is allowed, and 86400 itself still passes. 1e308 is finite, so only
  // the upper limit can refuse it.
  const Case cases[] = {{"wait-view MainView\n", true},
                        {"wait-view MainView 86400\n", true},
                        {"wait-view MainView nan\n", false},
                        {"wait-view MainView inf\n", false},
                        {"wait 1\nwait-view MainView 1e308\n", false},
                        {"wait-view MainView -1\n", false}};
  for (const Case& c : cases) {
    engine::AutomationDriver driver;
    EXPECT_EQ(driver.LoadText(c.script, "s.txt"), c.loads) << c.script << driver.Error();
    if (!c.loads) {
      EXPECT_NE(driver.Error().find("TIMEOUT must be seconds from 0 to 86400"), std::string::npos) << c.script;
    }
  }
}
