// Plays many levels through the real level controller and level view on the stepped clock,
// frames undrawn, with a bot that plays as people do: it taps drawn numbers through the input
// path after a random reaction time, misses some of them (and taps a few late), picks a speed,
// takes the prize wheel's prize plainly or asks for the doubled one (the video pays or not),
// and takes the settlement's reward the same way. Every level must reach its settlement; the
// draw may wait longer than its countdown only while a pausing view covers the level or a
// bingo sequence plays, and a bingo sequence must end; the prize wheel opens only once every
// card animation is over. Each case is one shard of levels; its seed is random (printed with
// any failure) unless BINGO_SOAK_SEED gives one, and BINGO_SOAK_LEVELS overrides the levels
// per shard to replay one.
#include "engine/core/Log.h"
#include "engine/time/Time.h"
#include "game/bingo/BigWinView.h"
#include "game/bingo/CardPanel.h"
#include "game/common/EventID.h"
#include "game/features/settings/SettingsCtrl.h"
#include "tests/game/bingo/PlayFixture.h"
#include "tests/support/PlayerTap.h"

#include <cstdlib>
#include <random>
#include <sstream>

namespace {

constexpr const char* kViews = "GameRoot/GUI/UIRoot/ViewLayer/";
// Shards per card count and levels per shard: 1,000 levels per card count.
constexpr int kShards = 8;
constexpr int kLevelsPerShard = 125;
// Frames of 20 ms to 0.7 s, as a stepped clock jumping to the next due time takes them (it
// may jump up to a second): the game must stay right with steps that long.
constexpr double kMinStep = 0.02;
constexpr double kMaxStep = 0.7;
// A ball may stay current for its delay and countdown, plus the frames in which the level
// changes between held and free (a bingo, a view).
constexpr double kBallDelay = 0.5;
constexpr double kBallSlack = 3 * kMaxStep;
// Longest bingo sequence without a view over it (three lines, the banner, its hold).
constexpr double kLongestBingo = 20;
// A level that has not settled after this much game time is frozen.
constexpr double kLevelLimit = 1500;

struct SoakParam {
  LevelMode mode;
  int shard;
  bool reducedMotion = false;  // the player's reduced-motion setting: animations take no time
};

void PrintTo(const SoakParam& p, std::ostream* out) {
  static const char* modes[3] = {"one card", "two cards", "four cards"};
  *out << modes[ToInt(p.mode)] << ", shard " << p.shard << (p.reducedMotion ? ", reduced motion" : "");
}

std::string ParamName(const ::testing::TestParamInfo<SoakParam>& info) {
  static const char* modes[3] = {"OneCard", "TwoCards", "FourCards"};
  return fmt::format("{}{}_{}", modes[ToInt(info.param.mode)], info.param.reducedMotion ? "ReducedMotion" : "",
                     info.param.shard);
}

std::vector<SoakParam> AllShards() {
  std::vector<SoakParam> out;
  for (LevelMode mode : {LevelMode::CardByOne, LevelMode::CardByTow, LevelMode::CardByFour})
    for (int shard = 0; shard < kShards; ++shard) out.push_back({mode, shard});
  // One shard per card count with reduced motion on: flights, pops and the ball row end at once.
  for (LevelMode mode : {LevelMode::CardByOne, LevelMode::CardByTow, LevelMode::CardByFour})
    out.push_back({mode, 0, true});
  return out;
}

uint64_t EnvNumber(const char* name, uint64_t fallback) {
  const char* text = std::getenv(name);
  if (!text || !*text) return fallback;
  return std::strtoull(text, nullptr, 10);
}

class LevelSoak : public playtest::PlayTest, public ::testing::WithParamInterface<SoakParam> {
 protected:
  bool DrawsFrames() const override { return false; }

  // ---- the bot's hands ------------------------------------------------------------------
  // Taps the object at `path` as a player would, when nothing covers it; false when it is
  // missing, hidden or covered for now.
  bool TapIfFree(const std::string& path) {
    return static_cast<bool>(testsupport::PlayerTap(app, engine::SceneObject::FindPath(path)));
  }
  double Uniform(double low, double high) { return std::uniform_real_distribution<double>(low, high)(rng_); }
  bool Chance(double p) { return Uniform(0, 1) < p; }

  // The video of the reward views: pays at once or a little later, or ends without paying
  // (watched without reward, failed, none ready).
  void AnswerVideos() {
    using Mox::SDK::RewardVideoEnd;
    LevelRewardVideo::SetFunction(
        [this](const std::string&, std::function<void()> onReward, std::function<void(RewardVideoEnd)> onEnd) {
          ++videos_;
          const double roll = Uniform(0, 1);
          auto end = [onReward = std::move(onReward), onEnd = std::move(onEnd)](RewardVideoEnd how) {
            if (how == RewardVideoEnd::Rewarded && onReward) onReward();
            if (onEnd) onEnd(how);
          };
          if (roll < 0.45)
            end(RewardVideoEnd::Rewarded);
          else if (roll < 0.7)
            laterVideo_ = {engine::Time::time() + Uniform(0.2, 3), [end] { end(RewardVideoEnd::Rewarded); }};
          else
            end(roll < 0.8 ? RewardVideoEnd::NotRewarded
                           : (roll < 0.9 ? RewardVideoEnd::Failed : RewardVideoEnd::NoneReady));
        });
  }

  // What the game looks like now, for a failure message.
  std::string Describe() {
    LevelCtrl* c = level();
    std::ostringstream out;
    static const char* modes[3] = {"OneCard", "TwoCards", "FourCards"};
    out << "seed " << seed_ << " (BINGO_SOAK_SEED=" << seed_ << " BINGO_SOAK_LEVELS=1 with --gtest_filter='*LevelSoak*/"
        << modes[ToInt(GetParam().mode)] << (GetParam().reducedMotion ? "ReducedMotion" : "")
        << "_0' replays it), level " << levelIndex_ << " of the shard, game time " << engine::Time::time() << ": ball "
        << model().ballTimes << " of " << model().ballTimes + model().ballAmount << ", state "
        << static_cast<int>(c->state()) << ", pauseTimes " << c->pauseTimes << ", isPause " << c->isPause
        << ", bingoAnimationTimes " << c->bingoAnimationTimes << ", pending bingo countdowns "
        << c->PendingBingoTimers().size() << ", bingo events " << bingoEvents_ << ", open views:";
    for (Mox::BaseUI* v : Mox::UIManager::Instance().OpenViews()) out << ' ' << v->Owner()->Name();
    out << ", cards:";
    for (const CardData& card : model().cards) out << ' ' << card.record.size() << " line(s)";
    if (LevelView* v = view()) {
      out << ", cards playing a bingo:";
      for (CardPanel* p : v->Cards()) out << ' ' << p->IsPlayingBingo();
    }
    return out.str();
  }

  // Plays one level to its settlement and takes the reward; false (with a failure) when it
  // freezes or breaks a rule.
  bool PlayOneLevel(LevelMode mode) {
    engine::Random::Shared().Seed(static_cast<uint32_t>(seed_));
    rng_.seed(seed_);
    bingoEvents_ = 0;
    int turntables = 0;
    int settlements = 0;
    if (!level()->PlayGame(mode)) {
      ADD_FAILURE() << "the level does not start; " << Describe();
      return false;
    }
    const double start = engine::Time::time();
    // Mostly the fastest speed, as players do once they know it.
    const double speedRoll = Uniform(0, 1);
    int speedPresses = speedRoll < 0.8 ? 2 : (speedRoll < 0.9 ? 1 : 0);
    struct PlannedTap {
      int card;
      int number;
      double at;
    };
    std::vector<PlannedTap> taps;
    int lastBall = 0;
    double ballTime = 0;
    double freeWait = 0;  // game time since the last ball while nothing held the level
    double bingoHeld = 0;
    bool turntableWasOpen = false;
    double prizeAt = -1, settleAt = -1;
    bool prizeDoubled = false, settleDoubled = false;

    const engine::Connection bingo =
        Mox::EventManager::addEventListener(EventID::EVENT_BINGO, [this](const BingoLines&) { ++bingoEvents_; });

    while (true) {
      const double dt = Uniform(kMinStep, kMaxStep);
      Step(dt);
      const double now = engine::Time::time();
      LevelCtrl* c = level();
      if (now - start > kLevelLimit) {
        ADD_FAILURE() << "the level froze: no settlement after " << kLevelLimit << " s; " << Describe();
        return false;
      }
      if (c->bingoAnimationTimes < 0) {
        ADD_FAILURE() << "more bingo animations finished than started; " << Describe();
        return false;
      }
      Mox::UIManager& views = Mox::UIManager::Instance();
      if (laterVideo_.second && now >= laterVideo_.first) std::exchange(laterVideo_.second, nullptr)();

      // The prize wheel: once every card's bingo animation is over, never while one plays.
      const bool turntableOpen = views.IsOpen("TurntableView");
      if (turntableOpen && !turntableWasOpen) {
        ++turntables;
        if (c->bingoAnimationTimes > 0) {
          ADD_FAILURE() << "the prize wheel opened while card animations were outstanding; " << Describe();
          return false;
        }
        if (LevelView* v = view())
          for (CardPanel* p : v->Cards())
            if (p->IsPlayingBingo()) {
              ADD_FAILURE() << "the prize wheel opened over a card still playing its bingo; " << Describe();
              return false;
            }
      }
      turntableWasOpen = turntableOpen;

      // The draw: a ball waits for its countdown unless a pausing view covers the level or a
      // bingo sequence plays; a bingo sequence ends.
      if (c->state() == LevelCtrl::LevelState::Running) {
        const bool bingoBusy = c->bingoAnimationTimes > 0 || !c->PendingBingoTimers().empty();
        const bool covered = views.IsPause();
        if (model().ballTimes != lastBall) {
          if (lastBall > 0 && freeWait > kBallDelay + ballTime + kBallSlack) {
            ADD_FAILURE() << "ball " << lastBall << " stayed " << freeWait << " s with nothing holding the level; "
                          << Describe();
            return false;
          }
          lastBall = model().ballTimes;
          ballTime = c->ballTime;
          freeWait = 0;
          // The bot sees the ball: it taps it on each card that carries it, after a while, or
          // misses it.
          for (size_t k = 0; k < model().cards.size(); ++k) {
            if (!model().cards[k].FindCell(model().ballNumber)) continue;
            if (Chance(0.12)) continue;
            const double reaction = Chance(0.08) ? Uniform(4, 15) : Uniform(0.15, 3);
            taps.push_back({static_cast<int>(k), model().ballNumber, now + reaction});
          }
          if (Chance(0.05)) taps.push_back({0, static_cast<int>(rng_() % 75) + 1, now + Uniform(0.1, 2)});
        } else if (!covered && !bingoBusy) {
          freeWait += dt;
          if (freeWait > kBallDelay + ballTime + kBallSlack) {
            ADD_FAILURE() << "ball " << lastBall << " waits " << freeWait << " s with nothing holding the level; "
                          << Describe();
            return false;
          }
        }
        bingoHeld = bingoBusy && !covered ? bingoHeld + dt : 0;
        if (bingoHeld > kLongestBingo) {
          ADD_FAILURE() << "a bingo sequence has held the level for " << bingoHeld << " s; " << Describe();
          return false;
        }
        if (speedPresses > 0 && model().ballTimes > 0 && TapIfFree(std::string(kViews) + "LevelView/Top/Speed"))
          --speedPresses;
        // One due tap a frame, as a finger does, while the level runs (a player waits out a
        // bingo); a covered cell is tried again later, a marked one dropped.
        for (size_t i = 0; i < taps.size() && !c->isPause;) {
          const PlannedTap& t = taps[i];
          const CellData* cell = model().cards[static_cast<size_t>(t.card)].FindCell(t.number);
          if (!cell || cell->IsMarked() || now > t.at + 20) {
            taps.erase(taps.begin() + static_cast<long>(i));
            continue;
          }
          if (now < t.at) {
            ++i;
            continue;
          }
          if (TapIfFree(CellPath(t.card, t.number))) taps.erase(taps.begin() + static_cast<long>(i));
          break;
        }
      }

      // The prize wheel's prize: taken plainly, or doubled through a video.
      if (BigWinView* prize = ViewOf<BigWinView>("BigWinView"); prize && prize->phase() == Mox::BaseUI::Phase::Opened) {
        if (prizeAt < 0) {
          prizeAt = now + Uniform(0.2, 3);
          prizeDoubled = false;
        }
        if (now >= prizeAt) {
          const std::string panel = std::string(kViews) + "BigWinView/Panel/";
          if (!prizeDoubled && Chance(0.3)) {
            if (TapIfFree(panel + "BtnDouble")) prizeDoubled = true;
            prizeAt = now + Uniform(0.5, 4);  // a video that did not pay leaves the plain prize
          } else if (TapIfFree(panel + "BtnClose")) {
            prizeAt = now + 1;
          }
        }
      } else {
        prizeAt = -1;
      }

      // The settlement ends the level; its reward is taken plainly or doubled.
      if (SettleView* settle = ViewOf<SettleView>("SettleView")) {
        if (settleAt < 0) {
          ++settlements;
          settleAt = now + Uniform(0.3, 2);
          settleDoubled = false;
        }
        if (settle->phase() == Mox::BaseUI::Phase::Opened && now >= settleAt) {
          const std::string panel = std::string(kViews) + "SettleView/Panel/";
          if (!settleDoubled && Chance(0.3)) {
            if (TapIfFree(panel + "BtnDouble")) settleDoubled = true;
            settleAt = now + Uniform(0.5, 3);
          } else if (TapIfFree(panel + "BtnReceive")) {
            settleAt = now + 1;
          }
        }
      }
      if (settlements > 0 && !views.IsOpen("SettleView") && !views.IsOpen("LevelView")) break;
    }
    // Back where a level starts: nothing of it left open.
    const double end = engine::Time::time();
    while (engine::Time::time() - end < 10 && !ui().OpenViews().empty()) Step(0.1);
    if (settlements != 1) {
      ADD_FAILURE() << settlements << " settlements; " << Describe();
      return false;
    }
    if (turntables > bingoEvents_) {
      ADD_FAILURE() << turntables << " prize wheels for " << bingoEvents_ << " bingo events; " << Describe();
      return false;
    }
    if (bingoEvents_ > 0 && turntables == 0 && level()->lastEnd() == LevelCtrl::LevelEnd::AllCardsFinished) {
      ADD_FAILURE() << "every card finished without a prize wheel; " << Describe();
      return false;
    }
    return true;
  }

  static Mox::UIManager& ui() { return Mox::UIManager::Instance(); }

  std::mt19937_64 rng_;
  uint64_t seed_ = 0;
  int levelIndex_ = 0;
  int bingoEvents_ = 0;
  int videos_ = 0;
  std::pair<double, std::function<void()>> laterVideo_;
};

TEST_P(LevelSoak, EveryLevelReachesItsSettlement) {
  const SoakParam p = GetParam();
  const uint64_t first = EnvNumber("BINGO_SOAK_SEED", std::random_device{}());
  const int levels = static_cast<int>(EnvNumber("BINGO_SOAK_LEVELS", kLevelsPerShard));
  AnswerVideos();
  ASSERT_NE(SettingsCtrl::Get(), nullptr);
  SettingsCtrl::Get()->SetReducedMotion(p.reducedMotion);
  const engine::LogLevel console = engine::Log::ConsoleLevel();
  engine::Log::SetConsoleLevel(engine::LogLevel::Error);
  std::printf("level soak: %d level(s) from seed %llu\n", levels, static_cast<unsigned long long>(first));
  for (levelIndex_ = 0; levelIndex_ < levels; ++levelIndex_) {
    seed_ = first + static_cast<uint64_t>(levelIndex_);
    if (!PlayOneLevel(p.mode)) break;
  }
  engine::Log::SetConsoleLevel(console);
}

INSTANTIATE_TEST_SUITE_P(Shards, LevelSoak, ::testing::ValuesIn(AllShards()), ParamName);

}  // namespace
