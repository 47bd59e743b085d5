// Program-wide instances: made once on first use, by a maker when given, replaced and reset;
// inside an application the application's own service, outside it the process's one.
#include "engine/app/Application.h"
#include "engine/core/Instance.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The static count tells how many were built in all, while value marks one particular instance, so
// a test can tell a kept object from a new one.
struct Counter {
  static inline int made = 0;
  Counter() { ++made; }
  int value = 0;
};

// Has no default constructor, so it has to come from a maker or from Set.
struct Configured {
  explicit Configured(int v) : value(v) {}
  int value;
};

TEST(InstanceSlot, MadeOnceOnFirstUseAndAfreshAfterReset) {
  // The slot is shared by the whole process and another test uses Counter too, so each starts by
  // emptying it.
  engine::InstanceSlot<Counter>::Reset();
  Counter::made = 0;
  EXPECT_EQ(engine::InstanceSlot<Counter>::Find(), nullptr) << "finding makes none";
  engine::InstanceSlot<Counter>::Get().value = 4;
  EXPECT_EQ(engine::InstanceSlot<Counter>::Get().value, 4);
  EXPECT_EQ(Counter::made, 1);
  engine::InstanceSlot<Counter>::Reset();
  EXPECT_EQ(engine::InstanceSlot<Counter>::Get().value, 0);
  // Reset builds nothing itself; the second object is made by the Get that follows, with value
  // back at 0.
  EXPECT_EQ(Counter::made, 2);
}

TEST(InstanceSlot, AMakerRunsOnlyWhenNoneExistsAndSetReplaces) {
  engine::InstanceSlot<Configured>::Reset();
  int calls = 0;
  auto make = [&] {
    ++calls;
    return std::make_unique<Configured>(7);
  };
  EXPECT_EQ(engine::InstanceSlot<Configured>::Get(make).value, 7);
  EXPECT_EQ(engine::InstanceSlot<Configured>::Get(make).value, 7);
  // Two calls to Get, one run of the maker: the second finds the object already there.
  EXPECT_EQ(calls, 1);
  // Replaces the 7 that is already in place, which Get with a maker would have left alone.
  EXPECT_EQ(engine::InstanceSlot<Configured>::Set(std::make_unique<Configured>(9)).value, 9);
  EXPECT_EQ(engine::InstanceSlot<Configured>::Find()->value, 9);
  engine::InstanceSlot<Configured>::Reset();
}

TEST(ServiceInstance, BelongsToTheRunningApplicationAndElseToTheProcess) {
  engine::InstanceSlot<Counter>::Reset();
  Counter& detached = engine::ServiceInstance<Counter>();
  detached.value = 1;
  {
    // While this application exists it supplies its own Counter. The reference taken inside the
    // block must not be used after it, when the application is gone.
    engine::Application app;
    Counter& own = engine::ServiceInstance<Counter>();
    EXPECT_NE(&own, &detached);
    EXPECT_EQ(own.value, 0);
    EXPECT_EQ(&engine::ServiceInstance<Counter>(), &own);
  }
  // With the application gone, the process's instance is found again at the same address and with
  // its value of 1 untouched.
  EXPECT_EQ(&engine::ServiceInstance<Counter>(), &detached);
  EXPECT_EQ(detached.value, 1);
  engine::InstanceSlot<Counter>::Reset();
}

}  // namespace
