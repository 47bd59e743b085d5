// The event bus: owner rules, argument passing, and sends whose callbacks change the list of
// the event being sent.
#include "framework/events/EventManager.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using Mox::EventManager;

namespace {

// Each test (and each repetition of it) uses its own event names: the bus lives for the
// whole process.
int g_run = 0;
std::string Name(const std::string& suffix) {
  return std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "#" + std::to_string(g_run) +
         "." + suffix;
}

class EventManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { ++g_run; }
};

struct Owner {
  std::string tag;
};

}  // namespace

TEST_F(EventManagerTest, OneRegistrationPerOwnerAndTheFirstCallbackStays) {
  const std::string id = Name("e");
  Owner a{"a"};
  std::vector<std::string> calls;
  EventManager::addEventListener(
      id, [&](const std::any&) { calls.push_back("first"); }, &a);
  EventManager::addEventListener(
      id, [&](const std::any&) { calls.push_back("second"); }, &a);
  EventManager::sendEvent(id);
  EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
  EXPECT_EQ(EventManager::ListenerCount(id), 1);
}

TEST_F(EventManagerTest, OneOwnerOnTwoEventsIsCalledForEach) {
  const std::string e1 = Name("1"), e2 = Name("2");
  Owner a{"a"};
  std::vector<std::string> calls;
  EventManager::addEventListener(
      e1, [&](const std::any&) { calls.push_back("1"); }, &a);
  EventManager::addEventListener(
      e2, [&](const std::any&) { calls.push_back("2"); }, &a);
  EventManager::sendEvent(e1);
  EventManager::sendEvent(e2);
  EXPECT_EQ(calls, (std::vector<std::string>{"1", "2"}));
  EventManager::removeEventListener(e1, nullptr, &a);
  EventManager::sendEvent(e1);
  EventManager::sendEvent(e2);
  EXPECT_EQ(calls, (std::vector<std::string>{"1", "2", "2"})) << "removal is per event name";
}

TEST_F(EventManagerTest, RemovalIsByOwnerAndUnknownOwnersChangeNothing) {
  const std::string id = Name("e");
  Owner a{"a"}, b{"b"}, stranger{"x"};
  std::vector<std::string> calls;
  auto record = [&](Owner& o) { return [&calls, &o](const std::any&) { calls.push_back(o.tag); }; };
  EventManager::addEventListener(id, record(a), &a);
  EventManager::addEventListener(id, record(b), &b);
  EventManager::removeEventListener(id, nullptr, &stranger);
  EventManager::removeEventListener(Name("never-registered"), nullptr, &a);
  EventManager::sendEvent(id);
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
  // The callback given to the removal is not compared: the owner alone decides.
  EventManager::removeEventListener(
      id, [](const std::any&) {}, &a);
  calls.clear();
  EventManager::sendEvent(id);
  EXPECT_EQ(calls, (std::vector<std::string>{"b"}));
}

TEST_F(EventManagerTest, OwnerRegisteredAgainAfterRemovalIsCalledLast) {
  const std::string id = Name("e");
  Owner a{"a"}, b{"b"}, c{"c"};
  std::vector<std::string> calls;
  for (Owner* o : {&a, &b, &c})
    EventManager::addEventListener(
        id, [&calls, o](const std::any&) { calls.push_back(o->tag); }, o);
  EventManager::removeEventListener(id, nullptr, &a);
  EventManager::addEventListener(
      id, [&calls](const std::any&) { calls.push_back("a again"); }, &a);
  EventManager::sendEvent(id);
  EXPECT_EQ(calls, (std::vector<std::string>{"b", "c", "a again"}));
}

TEST_F(EventManagerTest, SendOfANameNobodyRegisteredDoesNothing) {
  EventManager::sendEvent(Name("nobody"), 42);
  EXPECT_EQ(EventManager::ListenerCount(Name("nobody")), 0);
}

TEST_F(EventManagerTest, RegistrationWithoutOwnerOrCallbackIsNeverCalled) {
  const std::string id = Name("e");
  int calls = 0;
  Owner a{"a"};
  EventManager::addEventListener(
      id, [&](const std::any&) { ++calls; }, nullptr);
  EventManager::addEventListener(id, nullptr, &a);
  EventManager::sendEvent(id);
  EXPECT_EQ(calls, 0);
}

TEST_F(EventManagerTest, TheArgumentReachesEveryCallbackAndNamesAreCaseSensitive) {
  const std::string id = Name("Ticket");
  Owner a{"a"}, b{"b"};
  std::vector<int> got;
  bool emptySeen = false;
  auto take = [&](const std::any& p) {
    if (!p.has_value())
      emptySeen = true;
    else if (auto* n = std::any_cast<int>(&p))
      got.push_back(*n);
  };
  EventManager::addEventListener(id, take, &a);
  EventManager::addEventListener(id, take, &b);
  EventManager::sendEvent(id, 7);
  EventManager::sendEvent(Name("ticket"), 8);
  EventManager::sendEvent(id);
  EXPECT_EQ(got, (std::vector<int>{7, 7}));
  EXPECT_TRUE(emptySeen);
}

TEST_F(EventManagerTest, FrameworkEventNamesAreTheirOwnText) {
  EXPECT_STREQ(EventManager::EVENT_UI_OPEN, "EVENT_UI_OPEN");
  EXPECT_STREQ(EventManager::EVENT_UI_CLOSE, "EVENT_UI_CLOSE");
}

// A callback of owner "b" (the second of four) changes the list while the event is sent; the
// others (a, c, d) are each called exactly once, in order, whatever it does.
struct ChangeCase {
  const char* what;
  std::function<void(const std::string& id, std::vector<std::string>& calls)> change;
  std::vector<std::string> firstSend;   // calls of the send during which the change happens
  std::vector<std::string> secondSend;  // calls of the following send
};

TEST_F(EventManagerTest, CallbacksThatChangeTheListNeitherSkipNorRepeatOthers) {
  static Owner a{"a"}, b{"b"}, c{"c"}, d{"d"}, n{"new"};
  auto recorder = [](std::vector<std::string>& calls, const Owner* o) {
    return [&calls, o](const std::any&) { calls.push_back(o->tag); };
  };
  const std::vector<ChangeCase> cases = {
      {"removes itself",
       [](const std::string& id, auto&) { EventManager::removeEventListener(id, nullptr, &b); },
       {"a", "b", "c", "d"},
       {"a", "c", "d"}},
      {"removes an earlier one",
       [](const std::string& id, auto&) { EventManager::removeEventListener(id, nullptr, &a); },
       {"a", "b", "c", "d"},
       {"b", "c", "d"}},
      {"removes a later one",
       [](const std::string& id, auto&) { EventManager::removeEventListener(id, nullptr, &c); },
       {"a", "b", "d"},
       {"a", "b", "d"}},
      {"adds a new owner",
       [&](const std::string& id, auto& calls) { EventManager::addEventListener(id, recorder(calls, &n), &n); },
       {"a", "b", "c", "d"},
       {"a", "b", "c", "d", "new"}},
      {"removes and re-adds itself",
       [&](const std::string& id, auto& calls) {
         EventManager::removeEventListener(id, nullptr, &b);
         EventManager::addEventListener(id, recorder(calls, &b), &b);
       },
       {"a", "b", "c", "d"},
       {"a", "c", "d", "b"}},
      {"removes everyone",
       [](const std::string& id, auto&) {
         for (Owner* o : {&a, &b, &c, &d}) EventManager::removeEventListener(id, nullptr, o);
       },
       {"a", "b"},
       {}},
  };
  for (size_t k = 0; k < cases.size(); ++k) {
    const ChangeCase& tc = cases[k];
    SCOPED_TRACE(tc.what);
    const std::string id = Name(std::to_string(k));
    std::vector<std::string> calls;
    bool changed = false;
    EventManager::addEventListener(id, recorder(calls, &a), &a);
    EventManager::addEventListener(
        id,
        [&](const std::any&) {
          calls.push_back("b");
          if (!changed) {
            changed = true;
            tc.change(id, calls);
          }
        },
        &b);
    EventManager::addEventListener(id, recorder(calls, &c), &c);
    EventManager::addEventListener(id, recorder(calls, &d), &d);
    EventManager::sendEvent(id);
    EXPECT_EQ(calls, tc.firstSend);
    calls.clear();
    EventManager::sendEvent(id);
    EXPECT_EQ(calls, tc.secondSend);
  }
}

TEST_F(EventManagerTest, NestedSendOfTheSameEventCallsEachOnceMore) {
  const std::string id = Name("e");
  Owner a{"a"}, b{"b"}, c{"c"};
  std::vector<std::string> calls;
  int depth = 0;
  EventManager::addEventListener(
      id, [&](const std::any&) { calls.push_back("a"); }, &a);
  EventManager::addEventListener(
      id,
      [&](const std::any&) {
        calls.push_back("b");
        if (depth++ == 0) {
          EventManager::removeEventListener(id, nullptr, &a);  // removed inside the inner send
          EventManager::sendEvent(id);
        }
      },
      &b);
  EventManager::addEventListener(
      id, [&](const std::any&) { calls.push_back("c"); }, &c);
  EventManager::sendEvent(id);
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "b", "c", "c"}));
  EXPECT_EQ(EventManager::ListenerCount(id), 2);
}

TEST_F(EventManagerTest, ListenerObjectRemovesItsRegistrationWhenDestroyed) {
  const std::string id = Name("e");
  Owner a{"a"};
  int calls = 0;
  {
    Mox::EventListener listener(
        id, [&](const std::any&) { ++calls; }, &a);
    EXPECT_TRUE(listener.Active());
    EventManager::sendEvent(id);
    Mox::EventListener moved = std::move(listener);
    EXPECT_FALSE(listener.Active());
    EventManager::sendEvent(id);
  }
  EventManager::sendEvent(id);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(EventManager::ListenerCount(id), 0);
}

TEST_F(EventManagerTest, CallbackThatThrowsLeavesTheBusUsable) {
  const std::string id = Name("e");
  Owner a{"a"}, b{"b"};
  std::vector<std::string> calls;
  EventManager::addEventListener(
      id,
      [&](const std::any&) {
        EventManager::removeEventListener(id, nullptr, &a);
        throw std::runtime_error("listener failed");
      },
      &a);
  EventManager::addEventListener(
      id, [&](const std::any&) { calls.push_back("b"); }, &b);
  EXPECT_THROW(EventManager::sendEvent(id), std::runtime_error) << "the bus does not catch";
  EXPECT_EQ(EventManager::ListenerCount(id), 1);
  EventManager::removeEventListener(id, nullptr, &b);
  EXPECT_EQ(EventManager::ListenerCount(id), 0) << "removals outside a send take effect at once";
  EventManager::sendEvent(id);
  EXPECT_TRUE(calls.empty());
}

TEST_F(EventManagerTest, AChannelReachesTheSameRegistrationsAsTheName) {
  const std::string id = Name("e");
  Owner early{"early"}, late{"late"};
  std::vector<std::string> calls;
  EventManager::addEventListener(
      id, [&](const std::any& p) { calls.push_back("early " + std::to_string(std::any_cast<int>(p))); }, &early);
  const Mox::EventChannel channel(id);
  EXPECT_TRUE(channel.HasListeners());
  // Registered after the channel was made; the name's list is the channel's.
  EventManager::addEventListener(
      id, [&](const std::any& p) { calls.push_back("late " + std::to_string(std::any_cast<int>(p))); }, &late);
  channel.Send(1);
  EventManager::removeEventListener(id, nullptr, &early);
  channel.Send(2);
  EventManager::sendEvent(id, 3);
  EXPECT_EQ(calls, (std::vector<std::string>{"early 1", "late 1", "late 2", "late 3"}));
  EventManager::removeEventListener(id, nullptr, &late);
  EXPECT_FALSE(channel.HasListeners());
  channel.Send(4);
  EXPECT_EQ(calls.size(), 4u);

  // A channel for a name nobody has used yet: registrations made later reach it.
  const Mox::EventChannel fresh(Name("fresh"));
  EXPECT_FALSE(fresh.HasListeners());
  EXPECT_EQ(EventManager::ListenerCount(Name("fresh")), 0);
  EventManager::addEventListener(
      Name("fresh"), [&](const std::any&) { calls.push_back("fresh"); }, &early);
  fresh.Send();
  EXPECT_EQ(calls.back(), "fresh");
  EventManager::removeEventListener(Name("fresh"), nullptr, &early);
}
