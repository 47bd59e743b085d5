// The signal's rule for changes during a send, and connections that end with their owner.
#include "engine/core/Signal.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace {

// The tests connect lambdas that record their calls in captured locals, then send and compare what
// was recorded. A connection lasts as long as its Connection object unless it is reset earlier, so
// scopes decide who is called. The harder cases connect, disconnect, destroy the signal or throw
// from inside a callback.
TEST(Signal, CallsInOrderUntilTheConnectionEnds) {
  engine::Signal<int> signal;
  std::vector<int> calls;
  engine::Connection a = signal.Connect([&](int v) { calls.push_back(v); });
  {
    engine::Connection b = signal.Connect([&](int v) { calls.push_back(v * 10); });
    signal.Invoke(1);
  }
  signal.Invoke(2);
  a.Reset();
  signal.Invoke(3);
  EXPECT_EQ(calls, (std::vector<int>{1, 10, 2}));
  EXPECT_TRUE(signal.Empty());
}

TEST(Signal, ConnectedDuringASendWaitsForTheNext) {
  engine::Signal<> signal;
  int late = 0;
  std::vector<engine::Connection> added;
  // The new connection is stored in added, since a discarded one would end at once. The second
  // send adds another callback that has to wait as well, so late ends at 1, not 2.
  engine::Connection c = signal.Connect([&] { added.push_back(signal.Connect([&] { ++late; })); });
  signal.Invoke();
  EXPECT_EQ(late, 0);
  signal.Invoke();
  EXPECT_EQ(late, 1);
}

TEST(Signal, DisconnectedDuringASendIsNotCalled) {
  engine::Signal<> signal;
  int secondCalls = 0;
  // Declared before first so that the lambda can capture it, but connected after it so that its
  // turn comes later in the same send.
  engine::Connection second;
  engine::Connection first = signal.Connect([&] { second.Reset(); });
  second = signal.Connect([&] { ++secondCalls; });
  signal.Invoke();
  EXPECT_EQ(secondCalls, 0);
  EXPECT_FALSE(second.Connected());
}

TEST(Signal, SurvivesItsOwnDestructionDuringASend) {
  auto signal = std::make_unique<engine::Signal<>>();
  int after = 0;
  // The signal is destroyed while its own Invoke is still running; next is then skipped and
  // reports itself as not connected.
  engine::Connection kill = signal->Connect([&] { signal.reset(); });
  engine::Connection next = signal->Connect([&] { ++after; });
  signal->Invoke();
  EXPECT_EQ(after, 0);
  EXPECT_FALSE(next.Connected());
}

TEST(Signal, ScopedConnectionsEndWithTheirOwner) {
  engine::Signal<int> signal;
  int calls = 0;
  {
    engine::ScopedConnections owner;
    owner += signal.Connect([&](int) { ++calls; });
    owner += signal.Connect([&](int) { ++calls; });
    signal.Invoke(0);
  }
  signal.Invoke(0);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(signal.Count(), 0);
}

TEST(Signal, InvokeWhileStopsWhenAskedAndRemovesLaterAfterwards) {
  engine::Signal<int> signal;
  std::vector<int> calls;
  bool stop = false;
  engine::Connection a = signal.Connect([&](int v) {
    calls.push_back(v);
    stop = true;
  });
  engine::Connection b = signal.Connect([&](int v) { calls.push_back(v * 10); });
  // The first callback records 1 and sets stop, so 10 is never recorded and the result is false.
  // With a gone, the second send records 20 and runs to its end.
  EXPECT_FALSE(signal.InvokeWhile([&] { return !stop; }, 1));
  stop = false;
  a.Reset();
  EXPECT_TRUE(signal.InvokeWhile([&] { return !stop; }, 2));
  EXPECT_EQ(calls, (std::vector<int>{1, 20}));
  EXPECT_EQ(signal.Count(), 1);
}

TEST(Signal, AThrowingCallbackLeavesTheSignalUsable) {
  engine::Signal<> signal;
  int calls = 0;
  engine::Connection thrower = signal.Connect([] { throw std::runtime_error("boom"); });
  engine::Connection counter = signal.Connect([&] { ++calls; });
  EXPECT_THROW(signal.Invoke(), std::runtime_error);
  thrower.Reset();
  signal.Invoke();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(signal.Count(), 1);
}

}  // namespace
