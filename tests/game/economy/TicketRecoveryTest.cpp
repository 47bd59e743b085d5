// Ticket recovery on a stepped clock: below the cap one ticket comes back per interval of game
// time, the countdown stops at the cap, a gain during a countdown does not cut it short, a
// spend below the cap starts one at once, and the seconds left are told to the widgets.
#include "EconomyFixture.h"

#include <fmt/format.h>

using economytest::EconomyTest;

namespace {

class TicketRecoveryTest : public EconomyTest {
 protected:
  // Shipped table: one ticket per 300 s while below 20.
  static constexpr int kInterval = 300;
  static constexpr int kCap = 20;
  void StartWithTickets(int tickets) {
    // The doubled braces are fmt's escape for literal ones; only the single pair after "ticket" is
    // filled in. The record has to be stored before the controllers start, since that is when the
    // model reads it.
    Store("UserModel", fmt::format(R"({{"coin": 0, "ticket": {}, "cash": 0, "flybox": 0, "isTrackOrganic": false}})", tickets));
    StartControllers();
    ASSERT_EQ(user().ticket(), tickets);
  }
  // Dereferences the controller without a check, so it may be used only after StartWithTickets.
  UserCtrl& ctrl() { return *UserCtrl::Get(); }
};

}  // namespace

TEST_F(TicketRecoveryTest, BelowTheCapOneTicketPerIntervalUntilTheCap) {
  // Both captures are set up before the controllers start, because the first countdown already
  // sends its event during the start. The returned references keep filling as events come.
  auto& changes = Capture<int>(EventID::EVENT_TICKET_CHANGE);
  auto& recover = Capture<int>(EventID::EVENT_TICKET_RECOVER);
  StartWithTickets(kCap - 2);
  EXPECT_TRUE(ctrl().isRecoverTicket);
  EXPECT_EQ(recover, std::vector<int>{kInterval}) << "the full interval is told when the countdown starts";

  // One second short of the interval: still 18 tickets, and the last value told is 1.
  RunFor(kInterval - 1);
  EXPECT_EQ(user().ticket(), kCap - 2);
  EXPECT_EQ(recover.back(), 1);
  RunFor(1);
  EXPECT_EQ(user().ticket(), kCap - 1);
  EXPECT_EQ(changes, std::vector<int>{kCap - 1});
  EXPECT_TRUE(ctrl().isRecoverTicket) << "still below the cap: the next countdown runs";
  EXPECT_EQ(recover[recover.size() - 2], 0) << "the ended countdown says 0";
  EXPECT_EQ(recover.back(), kInterval) << "then the new one starts from the full interval";

  RunFor(kInterval);
  EXPECT_EQ(user().ticket(), kCap);
  EXPECT_FALSE(ctrl().isRecoverTicket);
  EXPECT_EQ(recover.back(), 0) << "nothing more to count down at the cap";
  RunFor(3 * kInterval);
  EXPECT_EQ(user().ticket(), kCap) << "recovery stops at the cap";
  EXPECT_EQ(changes, (std::vector<int>{kCap - 1, kCap}));
  // Stopping at the cap also takes the timer away, so nothing is left ticking in the background.
  EXPECT_EQ(Mox::ScheduleManager::TimerCount(), 0);
}

TEST_F(TicketRecoveryTest, TheCountdownTellsTheWholeSecondsLeft) {
  auto& recover = Capture<int>(EventID::EVENT_TICKET_RECOVER);
  StartWithTickets(0);
  RunFor(kInterval);
  // One countdown gives 301 values, from 300 down to 0. More may follow, since at 1 ticket the
  // next countdown begins at once, so the size is only checked from below, and before any
  // indexing.
  ASSERT_GE(recover.size(), static_cast<size_t>(kInterval + 1));
  const std::vector<int> first(recover.begin(), recover.begin() + 4);
  EXPECT_EQ(first, (std::vector<int>{kInterval, kInterval - 1, kInterval - 2, kInterval - 3}));
  for (size_t i = 1; i < static_cast<size_t>(kInterval); ++i)
    ASSERT_EQ(recover[i], kInterval - static_cast<int>(i)) << "tick " << i;
  EXPECT_EQ(recover[kInterval], 0);
}

TEST_F(TicketRecoveryTest, AtTheCapNoCountdownStarts) {
  auto& recover = Capture<int>(EventID::EVENT_TICKET_RECOVER);
  // 23 tickets, above the cap: the surplus is kept and not cut back to 20.
  StartWithTickets(kCap + 3);
  EXPECT_FALSE(ctrl().isRecoverTicket);
  RunFor(2 * kInterval);
  EXPECT_EQ(user().ticket(), kCap + 3);
  EXPECT_TRUE(recover.empty());
}

TEST_F(TicketRecoveryTest, AGainDuringTheCountdownStillEndsWithOneMore) {
  StartWithTickets(kCap - 1);
  RunFor(100);
  // 19 + 5 = 24 is already above the cap, yet the countdown begun at 19 runs to its end and adds
  // its ticket, giving 25. The cap is weighed when a countdown would start, not when it pays.
  user().SetTicket(user().ticket() + 5);  // a shop purchase
  EXPECT_TRUE(ctrl().isRecoverTicket) << "the running countdown is not restarted or stopped";
  RunFor(kInterval - 100);
  EXPECT_EQ(user().ticket(), kCap + 5) << "the countdown's ticket comes on top, above the cap";
  EXPECT_FALSE(ctrl().isRecoverTicket);
  RunFor(2 * kInterval);
  EXPECT_EQ(user().ticket(), kCap + 5);
}

TEST_F(TicketRecoveryTest, ASpendBelowTheCapStartsACountdownAtOnce) {
  auto& recover = Capture<int>(EventID::EVENT_TICKET_RECOVER);
  StartWithTickets(kCap);
  ASSERT_FALSE(ctrl().isRecoverTicket);
  RunFor(50);
  user().SetTicket(kCap - 4);  // a level on four cards is paid
  EXPECT_TRUE(ctrl().isRecoverTicket);
  EXPECT_EQ(recover, std::vector<int>{kInterval});
  const double spentAt = Now();
  RunFor(kInterval);
  EXPECT_EQ(user().ticket(), kCap - 3);
  EXPECT_NEAR(Now() - spentAt, kInterval, 1e-6);

  // The next countdown began the moment the last one ended, so this spend from 17 to 15 falls
  // inside it. After 299 s there are still 15, and the full interval brings 16.
  user().SetTicket(user().ticket() - 2);
  RunFor(kInterval - 1);
  EXPECT_EQ(user().ticket(), kCap - 5) << "another spend does not restart the running countdown";
  RunFor(1);
  EXPECT_EQ(user().ticket(), kCap - 4);
}

TEST_F(TicketRecoveryTest, RecoveryFollowsGameTimeAndStartsAfreshEachLaunch) {
  StartWithTickets(kCap - 1);
  RunFor(kInterval - 10);
  app.SetSuspended(true);  // the application goes to the background
  // Only 10 s were left, so 300 s of steps would bring the ticket many times over if recovery
  // followed the steps and not the game clock.
  for (int i = 0; i < kInterval; ++i) Step(1.0);
  EXPECT_EQ(user().ticket(), kCap - 1) << "no recovery while the game clock stands";
  app.SetSuspended(false);

  Relaunch();  // nothing about the countdown was stored
  // Had the 290 s from before the relaunch counted, the ticket would have come after 10 s; at 299
  // s it is still missing.
  RunFor(kInterval - 1);
  EXPECT_EQ(user().ticket(), kCap - 1) << "the new launch counts the full interval again";
  RunFor(1);
  EXPECT_EQ(user().ticket(), kCap);
}
