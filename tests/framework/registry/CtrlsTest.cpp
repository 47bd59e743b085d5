// The controller registry: creation and OnInit order, the one-instance rule, lookups, and a
// registered type that is not a controller.
#include "engine/core/Log.h"
#include "framework/registry/Ctrls.h"
#include "tests/framework/registry/RecordingStore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Tests the controller registry, which creates the registered controllers in InitCtrl() and hands
// them out by type. Register() creates nothing yet; InitCtrl() first constructs the controllers,
// each with its model, and then runs their OnInit hooks in a second pass. The test models and
// controllers append to this shared list as they go, so its order shows the order of the steps. It
// and the construction counters outlive a test and are reset in SetUp.
std::vector<std::string> g_events;

struct TinyData : Mox::ModelData {
  int n = 0;
  template <class R, class V>
  static void Fields(R& r, V& v) {
    v("n", r.n);
  }
};

// The number makes each instantiation a type and a store key of its own, such as "Tiny2", so
// events and writes can be told apart.
template <int I>
class TinyModel : public Mox::BaseModel<TinyData> {
 public:
  TinyModel() : BaseModel(Mox::ModelAttribute("Tiny" + std::to_string(I))) {}

 protected:
  void OnInit() override { g_events.push_back("model" + std::to_string(I) + ".OnInit"); }
};

template <int I>
class TinyCtrl : public Mox::ModelController<TinyModel<I>> {
 public:
  // The base class creates the model before this body runs, which is why a model's OnInit event
  // precedes its controller's ctor event.
  TinyCtrl() {
    g_events.push_back("ctrl" + std::to_string(I) + ".ctor");
    ++constructions;
  }
  // Counted separately for each I, and kept when the controllers are destroyed.
  static inline int constructions = 0;

 protected:
  // Asks for all three controllers, so a test that registers fewer gets the " (missing)" form.
  void OnInit() override {
    // Every controller exists by now, also those registered later.
    const bool allThere =
        Mox::Ctrls::Get<TinyCtrl<1>>() && Mox::Ctrls::Get<TinyCtrl<2>>() && Mox::Ctrls::Get<TinyCtrl<3>>();
    g_events.push_back("ctrl" + std::to_string(I) + ".OnInit" + (allThere ? "" : " (missing)"));
  }
};

class NotACtrl {};
// A proper controller type that no test registers, for lookups that must give null.
class Unregistered : public Mox::BaseController {};

class CtrlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_events.clear();
    TinyCtrl<1>::constructions = TinyCtrl<2>::constructions = TinyCtrl<3>::constructions = 0;
  }
  test::ScopedRecordingStore store;
};

}  // namespace

TEST_F(CtrlsTest, CreatesInRegistrationOrderThenInitialisesInTheSameOrder) {
  // Registered as 2, 1, 3 so that an order by number could not pass for the registration order.
  Mox::Ctrls::Register<TinyCtrl<2>>();
  Mox::Ctrls::Register<TinyCtrl<1>>();
  Mox::Ctrls::Register<TinyCtrl<3>>();
  Mox::Ctrls::InitCtrl();
  EXPECT_EQ(g_events,
            (std::vector<std::string>{"model2.OnInit", "ctrl2.ctor", "model1.OnInit", "ctrl1.ctor", "model3.OnInit",
                                      "ctrl3.ctor", "ctrl2.OnInit", "ctrl1.OnInit", "ctrl3.OnInit"}));
  // Each model saves its defaults when created, so the written keys follow the same order.
  EXPECT_EQ(store->WrittenKeys(), (std::vector<std::string>{"Tiny2", "Tiny1", "Tiny3"}));
  ASSERT_EQ(Mox::Ctrls::Count(), 3);
  EXPECT_EQ(Mox::Ctrls::NameAt(0), "TinyCtrl<2>");
  EXPECT_EQ(Mox::Ctrls::At(2), Mox::Ctrls::Get<TinyCtrl<3>>());
}

TEST_F(CtrlsTest, LookupIsNoneBeforeInitAndForTypesNotRegistered) {
  Mox::Ctrls::Register<TinyCtrl<1>>();
  EXPECT_EQ(Mox::Ctrls::Get<TinyCtrl<1>>(), nullptr);
  EXPECT_EQ(Mox::Ctrls::_C<TinyCtrl<1>>(), nullptr);
  Mox::Ctrls::InitCtrl();
  EXPECT_NE(Mox::Ctrls::Get<TinyCtrl<1>>(), nullptr);
  EXPECT_EQ(Mox::Ctrls::_C<TinyCtrl<1>>(), Mox::Ctrls::Get<TinyCtrl<1>>());
  EXPECT_EQ(Mox::Ctrls::Get<Unregistered>(), nullptr);
  EXPECT_EQ(Mox::Ctrls::_C<Unregistered>(), nullptr);
  EXPECT_EQ(Mox::Ctrls::Get<TinyCtrl<2>>(), nullptr);
  EXPECT_EQ(Mox::Ctrls::Get<TinyCtrl<1>>()->model().data->n, 0);
}

TEST_F(CtrlsTest, EachControllerExistsOnce) {
  Mox::Ctrls::Register<TinyCtrl<1>>();
  Mox::Ctrls::Register<TinyCtrl<1>>();
  Mox::Ctrls::InitCtrl();
  Mox::Ctrls::InitCtrl();
  // The second Register() adds no entry, and the second InitCtrl() builds nothing new.
  EXPECT_EQ(TinyCtrl<1>::constructions, 1);
  EXPECT_EQ(Mox::Ctrls::Count(), 1);
}

TEST_F(CtrlsTest, RegisteredTypeThatIsNotAControllerIsSkippedWithALogLine) {
  engine::LogCapture log;
  Mox::Ctrls::Register<TinyCtrl<1>>();
  Mox::Ctrls::Register<NotACtrl>();
  Mox::Ctrls::Register<TinyCtrl<2>>();
  Mox::Ctrls::InitCtrl();
  EXPECT_TRUE(log.Contains("未继承 BaseController: NotACtrl"));
  EXPECT_EQ(Mox::Ctrls::Count(), 2);
  // The skipped type takes no place in the list: TinyCtrl<2> moves up to index 1.
  EXPECT_EQ(Mox::Ctrls::NameAt(1), "TinyCtrl<2>");
}

TEST_F(CtrlsTest, ResetDestroysControllersAndStartsAnEmptyRegistry) {
  Mox::Ctrls::Register<TinyCtrl<1>>();
  Mox::Ctrls::InitCtrl();
  Mox::Ctrls::Reset();
  EXPECT_EQ(Mox::Ctrls::Get<TinyCtrl<1>>(), nullptr);
  EXPECT_FALSE(Mox::Ctrls::IsRegistered<TinyCtrl<1>>());
  Mox::Ctrls::Register<TinyCtrl<1>>();
  Mox::Ctrls::InitCtrl();
  // The static counter survives Reset(): one construction before it and one after, so the second
  // controller is a new object.
  EXPECT_EQ(TinyCtrl<1>::constructions, 2);
}
