// Automation scripts: the line reader and every command's load-time check, as the driver
// does when it loads a script file.
#include "engine/app/Application.h"
#include "engine/automation/AutomationDriver.h"
#include "engine/time/Clock.h"

#include "FuzzSupport.h"

#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::Init();
  static engine::Application app{std::make_unique<engine::SteppedClockSource>()};
  engine::AutomationDriver driver;
  (void)driver.LoadText(fuzzsupport::Text(data, size), "fuzz.script");
  return 0;
}
