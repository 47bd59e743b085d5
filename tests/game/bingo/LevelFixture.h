// Test helpers for the level: a host that records what the level asks of the views, flights
// and balances, and a fixture with a stepped-clock application, the scheduler, a fresh
// in-memory preference store, the shipped tables and a level controller wired to the host.
#pragma once

#include "engine/app/Application.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Time.h"
#include "framework/events/EventManager.h"
#include "framework/scheduler/ScheduleManager.h"
#include "game/bingo/LevelCtrl.h"
#include "game/common/EventID.h"
#include "tests/game/common/config/TableFixture.h"
#include "tests/support/EventCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TestHost : public LevelHost {
 public:
  void ShowView(std::string_view name) override { views.emplace_back(name); }
  bool IsPause() const override { return pausingViewOpen; }
  void ConnectSdkViews(std::function<void()> onOpen, std::function<void()> onClose) override {
    sdkOpen = std::move(onOpen);
    sdkClose = std::move(onClose);
  }
  void DisconnectSdkViews() override {
    sdkOpen = nullptr;
    sdkClose = nullptr;
  }
  void PlayBoom(ObjectRef, ObjectRef, engine::Vec3 scale, std::function<void()> onDone) override {
    ++booms;
    boomScale = scale;
    if (onDone) onDone();
  }
  void PlayStar(ObjectRef, ObjectRef, engine::Vec3 scale) override {
    ++stars;
    starScale = scale;
  }
  void FlyReward(CellRewardType type, ObjectRef, ObjectRef, int count, float range,
                 std::function<void()> onArrive) override {
    flights.push_back(type);
    flightCount = count;
    flightRange = range;
    if (onArrive) onArrive();
  }
  void AddCoins(int amount) override { coins += amount; }
  void AddCash(engine::Money amount) override { cash.push_back(amount); }
  void AddScratchCards(int amount) override { scratchCards += amount; }
  void RecordBingoTimes(int) override { ++bingoTaskSteps; }
  bool IsAuditMode() const override { return audit; }

  int Shown(const std::string& view) const { return static_cast<int>(std::count(views.begin(), views.end(), view)); }

  std::vector<std::string> views;
  bool pausingViewOpen = false;
  std::function<void()> sdkOpen, sdkClose;
  int booms = 0, stars = 0;
  engine::Vec3 boomScale, starScale;
  std::vector<CellRewardType> flights;
  int flightCount = 0;
  float flightRange = 0;
  int coins = 0;
  std::vector<engine::Money> cash;
  int scratchCards = 0;
  int bingoTaskSteps = 0;
  bool audit = false;
};

class LevelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previousStore_ = engine::Preferences::Install(nullptr);
    ASSERT_TRUE(tables.Load());
    engine::Random::Shared().Seed(20240601);
    Mox::ScheduleManager::StartSerial = 100;
    scheduleObject = engine::SceneObject::Create("Schedule");
    scheduleObject->AddComponent<Mox::ScheduleManager>();
    ctrl = std::make_unique<LevelCtrl>();
    ctrl->SetHost(&host);
  }
  void TearDown() override {
    events.Clear();
    ctrl.reset();
    engine::Preferences::Install(std::move(previousStore_));
  }

  LevelModel& model() { return ctrl->model(); }
  double Now() const { return engine::Time::time(); }

  // Starts a level as the main view and the level view do: pay, play, open, start animation.
  void StartLevel(LevelMode mode = LevelMode::CardByOne) {
    const int opened = host.Shown("LevelView");
    ASSERT_TRUE(ctrl->PlayGame(mode));
    app.Step(0);  // the level view opens at the end of the frame
    ASSERT_EQ(host.Shown("LevelView"), opened + 1);
    ctrl->StartRandomBall();
  }
  // Steps the clock to each next due time (timer ticks land exactly) until `seconds` passed.
  void RunFor(double seconds) {
    const double until = Now() + seconds;
    while (Now() < until - 1e-9) {
      double delay = until - Now();
      double due = 0;
      if (app.NextDue(due)) delay = std::min(delay, std::max(due, 1e-4));
      app.Step(std::min(delay, 0.25));
    }
  }
  // Runs frames until the condition holds or `limit` seconds passed; false on the limit.
  bool RunUntil(const std::function<bool()>& condition, double limit = 600) {
    const double until = Now() + limit;
    while (!condition()) {
      if (Now() >= until) return false;
      RunFor(0.05);
    }
    return true;
  }
  // Records the game time of every send of an event.
  template <class Key>
  std::vector<double>& Watch(const Key& key) {
    return events.Watch(key);
  }
  // Keeps every payload of an event.
  template <class T, class Key>
  std::vector<T>& Capture(const Key& key) {
    return events.Capture<T>(key);
  }
  // Marks (column, row) cells of a card without taps or line checks.
  void Mark(int serial, std::initializer_list<std::pair<int, int>> at) {
    for (auto [c, r] : at) model().cards[static_cast<size_t>(serial)].Cell(c, r).state = CellState::Star;
  }

  TableFixture tables;
  engine::Application app{std::make_unique<engine::SteppedClockSource>()};
  engine::SceneObject* scheduleObject = nullptr;
  TestHost host;
  std::unique_ptr<LevelCtrl> ctrl;
  testsupport::EventCapture events;

 private:
  std::unique_ptr<engine::PreferenceStore> previousStore_;
};
