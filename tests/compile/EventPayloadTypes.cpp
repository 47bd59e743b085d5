// Uses of the event bus that must not compile, each behind its own switch, beside the right
// uses they are variations of (compile_checks.sh compiles each variant; only RIGHT compiles).
#include "framework/events/EventManager.h"

#include <string>

namespace {

struct Score {
  int points = 0;
};
struct Scored : Mox::EventKey<Score> {
  static constexpr const char* name = "SCORED";
};
struct Ping : Mox::EventKey<> {
  static constexpr const char* name = "PING";
};
struct Counted : Mox::EventKey<double> {
  static constexpr const char* name = "COUNTED";
};

struct Listener {
  void OnScore(const Score&) {}
  void OnText(const std::string&) {}
  void OnCount(int) {}
};

}  // namespace

int main() {
  Listener l;
#if defined(RIGHT)
  engine::Connection a = Mox::EventManager::addEventListener(Scored{}, [](const Score&) {});
  engine::Connection b = Mox::EventManager::addEventListener(Scored{}, &l, &Listener::OnScore);
  engine::Connection c = Mox::EventManager::addEventListener(Ping{}, [] {});
  engine::Connection d = Mox::EventManager::addEventListener(Counted{}, [](double) {});
  Mox::EventManager::sendEvent(Scored{}, Score{3});
  Mox::EventManager::sendEvent(Counted{}, 1.5);
  Mox::EventManager::sendEvent(Ping{});
#elif defined(SEND_OTHER_TYPE)
  Mox::EventManager::sendEvent(Scored{}, std::string("3"));
#elif defined(SEND_CONVERTIBLE_TYPE)
  Mox::EventManager::sendEvent(Counted{}, 1);  // an int where the event carries a double
#elif defined(SEND_NOTHING_FOR_A_PAYLOAD)
  Mox::EventManager::sendEvent(Scored{});
#elif defined(SEND_A_PAYLOAD_FOR_NOTHING)
  Mox::EventManager::sendEvent(Ping{}, Score{});
#elif defined(LISTEN_WITH_OTHER_TYPE)
  engine::Connection a = Mox::EventManager::addEventListener(Scored{}, [](const std::string&) {});
#elif defined(LISTEN_WITH_OTHER_MEMBER)
  engine::Connection a = Mox::EventManager::addEventListener(Scored{}, &l, &Listener::OnText);
#elif defined(LISTEN_WITH_CONVERTIBLE_MEMBER)
  engine::Connection a = Mox::EventManager::addEventListener(Counted{}, &l, &Listener::OnCount);
#elif defined(LISTEN_WITHOUT_KEEPING)
  Mox::EventManager::addEventListener(Ping{}, [] {});  // the subscription would end at once
#endif
  (void)l;
  return 0;
}
