// UI events under the signal's rule for changes during a call, by id and by connection.
#include "engine/ui/UiEvent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The first listener removes the second before its turn and adds a new one that must wait for a
// later call. Two remain: the first and the late one.
TEST(UiEvent, AListenerRemovedDuringTheCallIsNotCalledAndOneAddedWaits) {
  engine::UiEvent<int> event;
  std::vector<std::string> calls;
  // Captured by reference, because the id is known only after the second AddListener returns.
  int second = 0;
  event.AddListener([&](int v) {
    calls.push_back("first " + std::to_string(v));
    event.RemoveListener(second);
    event.AddListener([&](int w) { calls.push_back("late " + std::to_string(w)); });
  });
  second = event.AddListener([&](int v) { calls.push_back("second " + std::to_string(v)); });
  event.Invoke(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"first 1"}));
  EXPECT_EQ(event.ListenerCount(), 2);
}

// The first Invoke calls both listeners. The scoped connection then ends with its block, so the
// second calls one, making 2 + 1 = 3.
TEST(UiEvent, ConnectionsEndWithTheirOwnerAndRemoveAllEndsEverything) {
  engine::UiEvent<> event;
  int calls = 0;
  {
    engine::Connection scoped = event.Connect([&] { ++calls; });
    event.AddListener([&] { ++calls; });
    event.Invoke();
  }
  event.Invoke();
  EXPECT_EQ(calls, 3);
  engine::Connection kept = event.Connect([&] { ++calls; });
  event.RemoveAllListeners();
  event.Invoke();
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(event.ListenerCount(), 0);
  // A connection still held must notice that its listener was removed from the event's side.
  EXPECT_FALSE(kept.Connected());
}

}  // namespace
