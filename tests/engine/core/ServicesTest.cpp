// The services owner: made on first use, found without making, destroyed with the owner (the
// last made first), replaced, dropped, lent and attached; owners nest, and each thread has its
// own current one.
#include "engine/core/Services.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// The tests make Services owners on the stack, reach their services through engine::Current and
// its companions, and in the lifetime tests compare the names left by destroyed probes with the
// expected order. Probes write through this global pointer because a destructor takes no
// arguments. The fixture points it at its own vector before the test body and clears it
// afterwards, so each test starts with an empty list.
std::vector<std::string>* g_ends = nullptr;  // where the probes below write their ends

struct Probe {
  explicit Probe(std::string n = "probe") : name(std::move(n)) {}
  // Virtual, so that a Second handed over as a Probe is destroyed whole through the base type.
  virtual ~Probe() {
    if (g_ends) g_ends->push_back(name);
  }
  std::string name;
  int value = 0;
};
struct First : Probe {
  First() : Probe("first") {}
};
struct Second : Probe {
  Second() : Probe("second") {}
};
// Asks for First while it is destroyed.
struct Late : Probe {
  Late() : Probe("late") {}
  // This body runs before ~Probe appends "late", and First must still be alive here, or Current
  // would not give back the value the test stored.
  ~Late() override { seen = engine::Current<First>().value; }
  // Static because the object is gone when the test reads it; -1 is a value that no test here
  // gives to First.
  static inline int seen = -1;
};

class ServicesTest : public ::testing::Test {
 protected:
  void SetUp() override { g_ends = &ends; }
  void TearDown() override { g_ends = nullptr; }
  std::vector<std::string> ends;
};

TEST_F(ServicesTest, MadeOnceOnFirstUseAndDestroyedWithTheOwnerLastMadeFirst) {
  {
    engine::Services game;
    EXPECT_EQ(&engine::Services::Current(), &game);
    EXPECT_EQ(game.Find<First>(), nullptr) << "finding makes none";
    EXPECT_FALSE(engine::HasCurrent<First>());
    engine::Current<Second>().value = 2;
    engine::Current<First>().value = 1;
    EXPECT_EQ(&engine::Current<First>(), game.Find<First>()) << "one per owner";
    EXPECT_EQ(engine::Current<Second>().value, 2);
    EXPECT_TRUE(ends.empty());
  }
  EXPECT_EQ(ends, (std::vector<std::string>{"first", "second"}));
}

TEST_F(ServicesTest, DeclaredServicesGoInTheReverseOfTheirDeclaredOrderAfterTheUndeclared) {
  {
    engine::Services game;
    game.Declare<First>();
    game.Declare<Second>();
    game.Declare<First>();  // keeps its first place
    EXPECT_EQ(game.Find<First>(), nullptr) << "declaring makes nothing";
    engine::Current<Probe>();   // undeclared
    // The undeclared ones go first, last made first: late, probe. The declared ones follow in
    // reverse of their declaration, second then first, although First was made after Second. Late
    // can therefore still read First.
    engine::Current<Second>();  // made before First, declared after it
    engine::Current<First>();
    engine::Current<Late>();  // undeclared, asks for First as it goes
  }
  EXPECT_EQ(ends, (std::vector<std::string>{"late", "probe", "second", "first"}));
}

TEST_F(ServicesTest, ADestructorStillFindsWhatWasMadeBeforeIt) {
  {
    engine::Services game;
    engine::Current<First>().value = 7;
    engine::Current<Late>();
  }
  EXPECT_EQ(Late::seen, 7);
  EXPECT_EQ(ends, (std::vector<std::string>{"late", "first"}));
}

TEST_F(ServicesTest, AnOwnerMadeInsideAnotherSharesNothingAndHandsBackCurrentWhenItGoes) {
  engine::Services outer;
  engine::Current<First>().value = 1;
  {
    engine::Services inner;
    EXPECT_EQ(&engine::Services::Current(), &inner);
    EXPECT_FALSE(engine::HasCurrent<First>());
    // A new Probe starts at 0, so reading 0 instead of 1 shows that this is another object than
    // the outer one's.
    EXPECT_EQ(engine::Current<First>().value, 0);
    engine::Current<First>().value = 2;
  }
  EXPECT_EQ(&engine::Services::Current(), &outer);
  EXPECT_EQ(engine::Current<First>().value, 1);
  EXPECT_EQ(ends, (std::vector<std::string>{"first"})) << "only the inner one's service went";
}

TEST_F(ServicesTest, InstallReplacesDropForgetsAndLentObjectsAreNeverDestroyed) {
  Probe kept("lent");
  {
    engine::Services game;
    engine::Current<Probe>().value = 1;
    // The Probe made on the line above is destroyed during this call, not when the owner ends.
    Probe& installed = game.Install<Probe>(std::make_unique<Second>());
    EXPECT_EQ(ends, (std::vector<std::string>{"probe"})) << "the replaced one is destroyed";
    EXPECT_EQ(&engine::Current<Probe>(), &installed);
    game.Drop<Probe>();
    EXPECT_EQ(ends, (std::vector<std::string>{"probe", "second"}));
    EXPECT_EQ(game.Find<Probe>(), nullptr);
    EXPECT_EQ(engine::Current<Probe>().name, "probe") << "made afresh after a drop";
    // Lending takes the place of the Probe made just above, which is destroyed. That is the third
    // entry, "probe", in the final list; "lent" would appear there if the owner destroyed what it
    // was lent.
    game.Lend(kept);
    EXPECT_EQ(&engine::Current<Probe>(), &kept);
    game.Drop<Probe>();
    EXPECT_EQ(game.Find<Probe>(), nullptr);
    game.Lend(kept);
  }
  EXPECT_EQ(ends, (std::vector<std::string>{"probe", "second", "probe"})) << "the lent one outlives the owner";
}

TEST_F(ServicesTest, AttachedObjectsAreFoundUntilTheyDetachThemselves) {
  engine::Services game;
  First a, b;
  EXPECT_EQ(engine::Announced<First>(), nullptr);
  engine::Announce(&a);
  EXPECT_EQ(engine::Announced<First>(), &a);
  // The pointer given is compared with the attached one, so withdrawing b leaves a in place.
  engine::Withdraw(&b);
  EXPECT_EQ(engine::Announced<First>(), &a) << "only the attached one detaches it";
  engine::Withdraw(&a);
  EXPECT_EQ(engine::Announced<First>(), nullptr);
  EXPECT_EQ(game.Find<First>(), nullptr) << "attaching is not owning";
}

TEST_F(ServicesTest, EachThreadHasItsOwnCurrentOwner) {
  engine::Services game;
  engine::Current<First>().value = 1;
  bool sawNone = false, sawOwn = false;
  std::thread worker([&] {
    // This must be read before the thread makes its own owner below. The results go into bools
    // that the main thread checks after join.
    sawNone = engine::Services::FindCurrent() == nullptr && !engine::HasCurrent<First>() &&
              engine::Announced<First>() == nullptr;
    engine::Services own;
    sawOwn = engine::Current<First>().value == 0;
  });
  worker.join();
  EXPECT_TRUE(sawNone);
  EXPECT_TRUE(sawOwn);
  EXPECT_EQ(&engine::Services::Current(), &game);
  EXPECT_EQ(engine::Current<First>().value, 1);
}

}  // namespace
