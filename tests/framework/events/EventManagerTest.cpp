// The event bus: typed payloads, subscriptions that end with their connection, and sends whose
// callbacks change the subscriptions of the event being sent.
#include "framework/events/EventManager.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using Mox::EventManager;

namespace {

// Defines event keys that tie a payload type and a name to each event, then subscribes callbacks
// that append to a list, so both who was called and in which order can be compared. The bus is
// reached through static calls, so the tests hold their connections in local objects, and the
// subscriptions end with them. Board shows the member function form of subscribing, the other
// listeners are lambdas. The later tests change subscriptions, send again or throw from inside a
// callback.
struct Score {
  std::string who;
  int points = 0;
};
// Two events with the same payload type are still two events.
struct Scored : Mox::EventKey<Score> {
  static constexpr const char* name = "TEST_SCORED";
};
struct Penalised : Mox::EventKey<Score> {
  static constexpr const char* name = "TEST_PENALISED";
};
struct Ping : Mox::EventKey<> {
  static constexpr const char* name = "TEST_PING";
};
constexpr Scored SCORED{};
constexpr Penalised PENALISED{};
constexpr Ping PING{};
struct Unheard : Mox::EventKey<int> {
  static constexpr const char* name = "TEST_UNHEARD";
};
struct Changing : Mox::EventKey<> {
  static constexpr const char* name = "TEST_CHANGING";
};
struct Nested : Mox::EventKey<int> {
  static constexpr const char* name = "TEST_NESTED";
};
struct Failing : Mox::EventKey<> {
  static constexpr const char* name = "TEST_FAILING";
};

// A listener object that keeps its subscription as a member, as components and models do.
struct Board {
  // Only a reference to the log is kept, so the vector has to outlive the Board. Both
  // subscriptions point at this object and end when its two connection members are destroyed.
  explicit Board(std::vector<std::string>& log) : log_(log) {
    scored_ = EventManager::addEventListener(SCORED, this, &Board::OnScored);
    ping_ = EventManager::addEventListener(PING, this, &Board::OnPing);
  }
  void OnScored(const Score& s) { log_.push_back(s.who + " " + std::to_string(s.points)); }
  void OnPing() { log_.push_back("ping"); }

  std::vector<std::string>& log_;
  engine::Connection scored_;
  engine::Connection ping_;
};

}  // namespace

TEST(EventManagerTest, APayloadReachesEveryListenerOfItsOwnEventInOrder) {
  std::vector<std::string> calls;
  Board board(calls);
  const engine::Connection lambda =
      EventManager::addEventListener(SCORED, [&](const Score& s) { calls.push_back("lambda " + s.who); });
  const engine::Connection other =
      EventManager::addEventListener(PENALISED, [&](const Score& s) { calls.push_back("penalty " + s.who); });
  EventManager::sendEvent(SCORED, Score{"ann", 3});
  EventManager::sendEvent(PING);
  // The board subscribed first and is called first. The penalty listener stays silent although its
  // event carries the same payload type.
  EXPECT_EQ(calls, (std::vector<std::string>{"ann 3", "lambda ann", "ping"}));
  EXPECT_EQ(EventManager::ListenerCount(SCORED), 2);
  EXPECT_EQ(EventManager::ListenerCount(PENALISED), 1);
}

TEST(EventManagerTest, ASubscriptionEndsWithItsOwner) {
  std::vector<std::string> calls;
  auto board = std::make_unique<Board>(calls);
  EventManager::sendEvent(SCORED, Score{"ann", 1});
  board.reset();
  EventManager::sendEvent(SCORED, Score{"bob", 2});
  EventManager::sendEvent(PING);
  EXPECT_EQ(calls, (std::vector<std::string>{"ann 1"})) << "a destroyed owner is never called";
  EXPECT_FALSE(EventManager::HasListeners(SCORED));

  // Moving the connection moves the subscription; reassigning ends the earlier one.
  engine::Connection first = EventManager::addEventListener(PING, [&] { calls.push_back("first"); });
  // From here on kept holds the subscription, and the end of first no longer matters to it.
  engine::Connection kept = std::move(first);
  EventManager::sendEvent(PING);
  // The new listener is added before the assignment ends the old one, so for a moment both are
  // subscribed; afterwards the count is one.
  kept = EventManager::addEventListener(PING, [&] { calls.push_back("second"); });
  EventManager::sendEvent(PING);
  EXPECT_EQ(calls, (std::vector<std::string>{"ann 1", "first", "second"}));
  EXPECT_EQ(EventManager::ListenerCount(PING), 1);
}

TEST(EventManagerTest, SendingWithoutListenersDoesNothing) {
  EXPECT_FALSE(EventManager::HasListeners(Unheard{}));
  EventManager::sendEvent(Unheard{}, 42);
  EXPECT_EQ(EventManager::ListenerCount(Unheard{}), 0);
}

TEST(EventManagerTest, FrameworkEventsAreNamedByTheirOwnText) {
  EXPECT_EQ(EventManager::Name(EventManager::EVENT_UI_OPEN), "EVENT_UI_OPEN");
  EXPECT_EQ(EventManager::Name(EventManager::EVENT_UI_CLOSE), "EVENT_UI_CLOSE");
}

// A callback of the second of four subscribers ("b") changes the subscriptions while the event
// is sent; the others (a, c, d) are each called exactly once, in order, whatever it does.
TEST(EventManagerTest, CallbacksThatChangeTheListNeitherSkipNorRepeatOthers) {
  using Subscriptions = std::array<engine::Connection, 5>;  // a, b, c, d, and one made by b
  using Recorder = std::function<engine::Connection(const std::string&)>;
  // One change made by b, with the calls expected in the send it happens in and in the next one.
  struct ChangeCase {
    const char* what;
    std::function<void(Subscriptions&, const Recorder&)> change;
    std::vector<std::string> firstSend;   // calls of the send during which the change happens
    std::vector<std::string> secondSend;  // calls of the following send
  };
  // A listener ended before its turn is dropped from the running send: ending c gives a, b, d.
  // Ending a has no effect on the first send because a was already called, and an added listener
  // is first called by the second send.
  const std::vector<ChangeCase> cases = {
      {"ends itself", [](Subscriptions& s, const Recorder&) { s[1].Reset(); }, {"a", "b", "c", "d"}, {"a", "c", "d"}},
      {"ends an earlier one",
       [](Subscriptions& s, const Recorder&) { s[0].Reset(); },
       {"a", "b", "c", "d"},
       {"b", "c", "d"}},
      {"ends a later one", [](Subscriptions& s, const Recorder&) { s[2].Reset(); }, {"a", "b", "d"}, {"a", "b", "d"}},
      {"adds a new one",
       [](Subscriptions& s, const Recorder& record) { s[4] = record("new"); },
       {"a", "b", "c", "d"},
       {"a", "b", "c", "d", "new"}},
      {"ends everyone",
       [](Subscriptions& s, const Recorder&) {
         // This includes b's own connection, while its callback is running, and the fifth slot,
         // which holds no subscription here.
         for (auto& c : s) c.Reset();
       },
       {"a", "b"},
       {}},
  };
  for (const ChangeCase& tc : cases) {
    SCOPED_TRACE(tc.what);
    std::vector<std::string> calls;
    // Limits the change to the first send. Otherwise, in the "adds a new one" case, b would
    // reassign the fifth slot during the second send, ending "new" before its turn, and the
    // replacement would still be waiting.
    bool changed = false;
    // Declared after the list and the flag that the callbacks refer to, so the subscriptions end
    // before those do, and each round starts with no listeners.
    Subscriptions subs;
    // The tag is copied into the callback because it outlives this call; the list is shared by
    // reference.
    const Recorder record = [&calls](const std::string& tag) {
      return EventManager::addEventListener(Changing{}, [&calls, tag] { calls.push_back(tag); });
    };
    subs[0] = record("a");
    subs[1] = EventManager::addEventListener(Changing{}, [&] {
      calls.push_back("b");
      if (!changed) {
        changed = true;
        tc.change(subs, record);
      }
    });
    subs[2] = record("c");
    subs[3] = record("d");
    EventManager::sendEvent(Changing{});
    EXPECT_EQ(calls, tc.firstSend);
    calls.clear();
    EventManager::sendEvent(Changing{});
    EXPECT_EQ(calls, tc.secondSend);
  }
}

TEST(EventManagerTest, NestedSendOfTheSameEventCallsEachOnceMore) {
  std::vector<std::string> calls;
  // Declared ahead of the callbacks because b resets a from inside its own.
  engine::Connection a, b, c;
  a = EventManager::addEventListener(Nested{}, [&](int depth) { calls.push_back("a" + std::to_string(depth)); });
  b = EventManager::addEventListener(Nested{}, [&](int depth) {
    calls.push_back("b" + std::to_string(depth));
    // The inner send passes depth 1, so this condition also stops b from sending without end.
    if (depth == 0) {
      a.Reset();  // ended inside the outer send, before the inner one
      EventManager::sendEvent(Nested{}, 1);
    }
  });
  c = EventManager::addEventListener(Nested{}, [&](int depth) { calls.push_back("c" + std::to_string(depth)); });
  EventManager::sendEvent(Nested{}, 0);
  // The outer send calls a and b; b ends a and sends depth 1, which reaches b and c; then the
  // outer send goes on to c with its own depth 0.
  EXPECT_EQ(calls, (std::vector<std::string>{"a0", "b0", "b1", "c1", "c0"}));
  EXPECT_EQ(EventManager::ListenerCount(Nested{}), 2);
}

TEST(EventManagerTest, CallbackThatThrowsLeavesTheBusUsable) {
  std::vector<std::string> calls;
  engine::Connection a, b;
  // Ends its own subscription before throwing, so the removal has to survive a send that is cut
  // short.
  a = EventManager::addEventListener(Failing{}, [&] {
    a.Reset();
    throw std::runtime_error("listener failed");
  });
  b = EventManager::addEventListener(Failing{}, [&] { calls.push_back("b"); });
  EXPECT_THROW(EventManager::sendEvent(Failing{}), std::runtime_error) << "the bus does not catch";
  // Only b is left: a is gone although the send never finished.
  EXPECT_EQ(EventManager::ListenerCount(Failing{}), 1);
  b.Reset();
  EXPECT_EQ(EventManager::ListenerCount(Failing{}), 0) << "ending outside a send takes effect at once";
  EventManager::sendEvent(Failing{});
  // The list is empty also because a threw before b had its turn in the first send.
  EXPECT_TRUE(calls.empty());
}
