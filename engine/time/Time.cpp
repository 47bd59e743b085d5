// Storage of the frame clocks and the real-time reading.
#include "engine/time/Time.h"

#include "engine/app/Application.h"

namespace engine {

Time::State Time::s_;

double Time::realtimeSinceStartup() {
  Application* app = Application::Current();
  return app ? app->Clock().Now() : 0.0;
}

}  // namespace engine
