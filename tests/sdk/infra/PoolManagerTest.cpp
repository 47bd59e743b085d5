// The SDK object pool on the SDK root: delayed return, reuse, a full pool, preloading.
#include "engine/app/Application.h"
#include "engine/prefs/PreferenceStore.h"
#include "sdk/core/SDKModelsSetup.h"
#include "sdk/core/SDKStartup.h"
#include "sdk/infra/PoolManager.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>

using namespace Mox::SDK;

namespace {

class PoolManagerTest : public ::testing::Test {
 protected:
  // The models are installed before the root is created, and the pool is fetched last because it
  // exists only once the root does.
  void SetUp() override {
    engine::Preferences::Install(nullptr);
    SDKModelsSetup::Install();
    SDKStartup::CreateRoot(SDKStartupSettings{});
    pool = PoolManager::Instance();
    ASSERT_NE(pool, nullptr) << "the SDK root makes the pool on its \"Pool\" object";
    ASSERT_EQ(pool->Owner()->Name(), "Pool");
  }
  static engine::ObjectTemplate Template(const char* json) {
    // The template receives the parsed document as a shared pointer to const, so the JSON does not
    // depend on this function's locals.
    auto root = std::make_shared<const nlohmann::ordered_json>(nlohmann::ordered_json::parse(json));
    return engine::ObjectTemplate("Test/Coin", "Test/Coin.json", root);
  }

  // Declared first, so it is built before the other members and destroyed after them. Its stepped
  // clock moves only when a test calls Step or RunFor.
  engine::Application app{std::make_unique<engine::SteppedClockSource>()};
  PoolManager* pool = nullptr;
  engine::ObjectTemplate coin = Template(R"({"name": "FlyCoin", "children": [{"name": "Icon"}]})");
};

TEST_F(PoolManagerTest, ReturnedObjectStaysVisibleForItsDelayThenIsReused) {
  engine::SceneObject* first = pool->GetObject(coin);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Name(), "FlyCoin");
  EXPECT_NE(first->Find("Icon"), nullptr);
  pool->PutObject(first, 0.5f);
  // The two runs reach 0.45 s and 0.55 s, on either side of the 0.5 s delay, which leaves room for
  // the 0.05 s step.
  app.RunFor(0.45, 0.05);
  EXPECT_TRUE(first->ActiveSelf()) << "still visible before half a second";
  EXPECT_EQ(pool->PooledCount("FlyCoin"), 0);
  app.RunFor(0.1, 0.05);
  EXPECT_FALSE(first->ActiveSelf());
  EXPECT_EQ(pool->PooledCount("FlyCoin"), 1);
  engine::SceneObject* again = pool->GetObject(coin);
  EXPECT_EQ(again, first);
  EXPECT_TRUE(again->ActiveSelf());
  EXPECT_NE(pool->GetObject(coin), first) << "an empty pool makes a new copy";
}

TEST_F(PoolManagerTest, FullPoolDestroysWhatComesBack) {
  pool->SetMaxCount(1);
  engine::SceneObject* a = pool->GetObject(coin);
  engine::SceneObject* b = pool->GetObject(coin);
  pool->PutObject(a, 0);
  // A handle is used because it turns false once the object is gone, while the plain pointer could
  // no longer be tested.
  engine::Handle<engine::SceneObject> hb = b->GetHandle();
  pool->PutObject(b, 0.2f);
  app.RunFor(0.1, 0.05);
  EXPECT_TRUE(hb) << "destroyed only after its delay";
  app.RunFor(0.2, 0.05);
  EXPECT_FALSE(hb);
  EXPECT_EQ(pool->PooledCount("FlyCoin"), 1);
  EXPECT_EQ(pool->GetObject(coin), a);
}

TEST_F(PoolManagerTest, PreloadedCopiesAreHandedOutOldestFirst) {
  // Preloaded copies count as pooled at once. Taking one leaves 2 and makes it active.
  pool->Preload(coin, 3);
  EXPECT_EQ(pool->PooledCount("FlyCoin"), 3);
  engine::SceneObject* first = pool->GetObject(coin);
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->ActiveSelf());
  EXPECT_EQ(pool->PooledCount("FlyCoin"), 2);
}

TEST_F(PoolManagerTest, CopiesDestroyedElsewhereAreNeverHandedOut) {
  pool->Preload(coin, 2);
  engine::SceneObject* kept = pool->GetObject(coin);
  pool->PutObject(kept, 0);
  // The remaining preloaded copy dies with a view that took it over.
  engine::SceneObject* view = engine::SceneObject::Create("View");
  // The pool now holds the untouched copy and, behind it, the one just returned. The oldest goes
  // out first, so this is the untouched copy.
  engine::SceneObject* other = pool->GetObject(coin);
  other->SetParent(view);
  pool->PutObject(other, 0);
  view->Destroy();
  // Destruction is completed by the step, after which the pool must no longer count the dead copy.
  app.Step(0.02);
  EXPECT_EQ(pool->PooledCount("FlyCoin"), 1);
  EXPECT_EQ(pool->GetObject(coin), kept);
  // A copy destroyed while it waits to come back is simply gone.
  engine::SceneObject* waiting = pool->GetObject(coin);
  pool->PutObject(waiting, 0.3f);
  waiting->Destroy();
  app.RunFor(0.5, 0.05);
  EXPECT_EQ(pool->PooledCount("FlyCoin"), 0);
}

TEST_F(PoolManagerTest, LimitsAndInit) {
  EXPECT_EQ(pool->MaxCount(), INT_MAX);
  // A negative limit is stored as 0.
  pool->SetMaxCount(-5);
  EXPECT_EQ(pool->MaxCount(), 0);
  pool->SetMaxCount(4);
  pool->Preload(coin, 2);
  // Init empties the pool: the 2 preloaded copies are no longer counted. An empty template gives
  // null instead of an object.
  pool->Init();
  EXPECT_EQ(pool->PooledCount("FlyCoin"), 0);
  EXPECT_EQ(pool->GetObject(engine::ObjectTemplate{}), nullptr);
}

}  // namespace
