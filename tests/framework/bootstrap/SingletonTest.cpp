// The singleton family: lazy creation, one instance, Dispose, and the compile-time check of
// the non-public parameterless constructor.
#include "framework/bootstrap/Singleton.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// Watches the singletons through two counters, one raised by constructors and one by Service's
// Dispose, so that laziness, reuse and renewal show up as numbers. Service inherits its singleton
// access, while Plain knows nothing of it and is reached through StaticSingleton. The instances
// and counters outlive a test, so the fixture resets them before each one. This counter is atomic
// because one test races eight threads to the first access.
std::atomic<int> g_made{0};
int g_disposed = 0;

class Service : public Mox::Singleton<Service> {
 public:
  int value = 0;
  // The base call is what drops the instance; without it HasInstance() would stay true after a
  // Dispose.
  void Dispose() override {
    ++g_disposed;
    Mox::Singleton<Service>::Dispose();
  }

 private:
  // Opens the private constructor to the creator alone, so other code can't make a second
  // instance.
  friend class Mox::SingletonCreator;
  Service() { ++g_made; }
};

class Plain {
 public:
  int value = 0;

 private:
  friend class Mox::SingletonCreator;
  Plain() { ++g_made; }
};

// Turned down because its constructor is public and anyone could make another instance.
class PublicCtor {
 public:
  PublicCtor() = default;
};
// The constructor is private by class default, but no friend is named, so the creator can't reach
// it.
class NoFriend {
  NoFriend() = default;
};
// The creator may reach the constructor, but it needs an int and can't be called without
// arguments.
class OnlyWithArgument {
  friend class Mox::SingletonCreator;
  explicit OnlyWithArgument(int) {}
};

// A type without a reachable non-public parameterless constructor can't become a singleton:
// Singleton<T>::Instance() of these fails to compile.
static_assert(Mox::SingletonCreator::CanCreate<Plain>());
static_assert(!Mox::SingletonCreator::CanCreate<PublicCtor>());
static_assert(!Mox::SingletonCreator::CanCreate<NoFriend>());
static_assert(!Mox::SingletonCreator::CanCreate<OnlyWithArgument>());

class SingletonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Old instances go before the counters are zeroed, because disposing a Service raises
    // g_disposed.
    if (Service::HasInstance()) Service::Instance().Dispose();
    Mox::StaticSingleton<Plain>::Dispose();
    g_made = 0;
    g_disposed = 0;
  }
};

}  // namespace

TEST_F(SingletonTest, InstanceIsMadeOnFirstAccessAndThenReused) {
  EXPECT_FALSE(Service::HasInstance());
  EXPECT_EQ(g_made, 0);
  Service& a = Service::Instance();
  a.value = 5;
  Service& b = Service::Instance();
  EXPECT_EQ(&a, &b);
  EXPECT_EQ(b.value, 5);
  EXPECT_EQ(g_made, 1);
}

TEST_F(SingletonTest, AccessAfterDisposeMakesANewInstance) {
  Service::Instance().value = 5;
  Service::Instance().Dispose();
  EXPECT_EQ(g_disposed, 1);
  EXPECT_FALSE(Service::HasInstance());
  // The 5 was written to the old instance, so reading 0 shows a newly constructed one.
  EXPECT_EQ(Service::Instance().value, 0);
  EXPECT_EQ(g_made, 2);
}

TEST_F(SingletonTest, StaticSingletonKeepsTheInstanceOfAnUnrelatedType) {
  Plain& a = Mox::StaticSingleton<Plain>::Instance();
  a.value = 3;
  EXPECT_EQ(&Mox::StaticSingleton<Plain>::Instance(), &a);
  Mox::StaticSingleton<Plain>::Dispose();
  EXPECT_FALSE(Mox::StaticSingleton<Plain>::HasInstance());
  EXPECT_EQ(Mox::StaticSingleton<Plain>::Instance().value, 0);
  EXPECT_EQ(g_made, 2);
}

TEST_F(SingletonTest, ConcurrentFirstAccessMakesOneInstance) {
  std::vector<std::thread> threads;
  std::vector<Service*> seen(8, nullptr);
  // The vector has its full size beforehand and each thread writes its own slot, so the writes
  // don't clash. The index is captured by value, as the loop variable moves on while threads run.
  for (size_t i = 0; i < seen.size(); ++i) threads.emplace_back([&seen, i] { seen[i] = &Service::Instance(); });
  for (auto& t : threads) t.join();
  EXPECT_EQ(g_made, 1);
  for (Service* s : seen) EXPECT_EQ(s, seen[0]);
}
