// UI events under the signal's rule for changes during a call, and subscriptions that end
// with their connections.
#include "engine/ui/UiEvent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records calls and counts listeners to show who is still called when a callback changes the list
// in the middle of an Invoke, and that a subscription lasts no longer than its Connection or the
// next RemoveAllListeners.
TEST(UiEvent, AListenerRemovedDuringTheCallIsNotCalledAndOneAddedWaits) {
  engine::UiEvent<int> event;
  std::vector<std::string> calls;
  engine::Connection first, second, late;
  first = event.Connect([&](int v) {
    calls.push_back("first " + std::to_string(v));
    second.Reset();
    late = event.Connect([&](int w) { calls.push_back("late " + std::to_string(w)); });
  });
  second = event.Connect([&](int v) { calls.push_back("second " + std::to_string(v)); });
  event.Invoke(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"first 1"}));
  // The two are first and late, which was added during the call; second went with the Reset inside
  // first.
  EXPECT_EQ(event.ListenerCount(), 2);
}

TEST(UiEvent, ConnectionsEndWithTheirOwnerAndRemoveAllEndsEverything) {
  engine::UiEvent<> event;
  int calls = 0;
  {
    engine::Connection scoped = event.Connect([&] { ++calls; });
    engine::Connection other = event.Connect([&] { ++calls; });
    event.Invoke();
  }
  event.Invoke();
  // Both calls come from the Invoke inside the block, whose end destroyed the two connections.
  EXPECT_EQ(calls, 2);
  engine::Connection kept = event.Connect([&] { ++calls; });
  event.RemoveAllListeners();
  event.Invoke();
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(event.ListenerCount(), 0);
  EXPECT_FALSE(kept.Connected());
}

}  // namespace
