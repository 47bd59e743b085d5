// Sequences on a stepped clock: order and exact times of their children and callbacks,
// loops that restart from the initial state, yoyo, nesting, kill, and targets that die.
#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Time.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// Plays tweens and sequences inside an Application whose clock is stepped by the tests, so results
// do not depend on real time. RunTo moves from one due time to the next, callbacks made by Mark
// append "name@time" to a shared list, and the tests compare that list and the targets' transforms
// with values worked out by hand. Some tests call app.Step with one large step instead, to check
// that everything passed over still runs in order.
class SequenceTest : public ::testing::Test {
 protected:
  // Steps to the next due time until `until` (game time) has been reached.
  void RunTo(double until) {
    // The tolerance absorbs rounding in the summed steps, which could otherwise leave time a hair
    // short of the target and cause an extra frame.
    while (Time::time() < until - 1e-9) {
      double delay = 0;
      // With nothing due, or the next event beyond the target, the step is cut so that time lands
      // on the target itself.
      if (!app.NextDue(delay) || Time::time() + delay > until) delay = until - Time::time();
      app.Step(std::max(delay, 0.0));
    }
  }
  // Marks a named event with the game time at which it fired.
  std::function<void()> Mark(std::string name) {
    // The name is copied into the callback, but the time is read when it fires; three decimals
    // hide rounding noise.
    return [this, name] { events.push_back(name + "@" + fmt::format("{:.3f}", Time::time())); };
  }
  // Members are initialised in declaration order, so the application exists before the card is
  // created.
  Application app{std::make_unique<SteppedClockSource>()};
  SceneObject* card = SceneObject::Create("Card");
  std::vector<std::string> events;
};

}  // namespace

TEST_F(SequenceTest, ChildrenAndCallbacksRunInTimelineOrderAtExactTimes) {
  card->Transform().anchoredPosition = {0, 0};
  // The timeline is wait 0 to 0.2, move to 0.7, wait to 0.95, move to 1.45, with the last callback
  // at the very end.
  Sequence s = Sequence::Create()
                   .AppendInterval(0.2f)
                   .AppendCallback(Mark("wait over"))
                   .Append(Tween::Move(card, {100, 0}, 0.5f).SetEase(Ease::Linear).OnComplete(Mark("at centre")))
                   .AppendInterval(0.25f)
                   .Append(Tween::Move(card, {100, 50}, 0.5f).SetEase(Ease::Linear).OnStart(Mark("second move")))
                   .AppendCallback(Mark("callback"))
                   .OnComplete(Mark("done"));
  EXPECT_FLOAT_EQ(s.Duration(), 1.45f);
  RunTo(0.45);
  EXPECT_NEAR(card->Transform().anchoredPosition.x, 50, 1e-3);
  RunTo(1.2);
  EXPECT_NEAR(card->Transform().anchoredPosition.y, 25, 1e-3) << "the second move starts from where the first ended";
  EXPECT_EQ(card->Transform().anchoredPosition.x, 100);
  RunTo(2);
  // The callback and the completion share 1.450, so their order in the list shows that children
  // finish before OnComplete runs.
  EXPECT_EQ(events, (std::vector<std::string>{"wait over@0.200", "at centre@0.700", "second move@0.950",
                                              "callback@1.450", "done@1.450"}));
  EXPECT_EQ(card->Transform().anchoredPosition, (Vec2{100, 50}));
  EXPECT_FALSE(s);
}

TEST_F(SequenceTest, JoinInsertAndPrependPlaceChildren) {
  SceneObject* other = SceneObject::Create("Other");
  // Before the Prepend, the joined move starts at 0 with the first and the inserted one runs from
  // 2 to 3. Afterwards they start at 0.5 and 2.5, and the end moves from 3 to 3.5.
  Sequence s = Sequence::Create()
                   .Append(Tween::MoveX(card, 10, 1).SetEase(Ease::Linear))
                   .Join(Tween::MoveX(other, 10, 0.5f).SetEase(Ease::Linear))  // alongside the first
                   .Insert(2, Tween::MoveY(card, 10, 1).SetEase(Ease::Linear))
                   .Prepend(Tween::Scale(card, 2, 0.5f).SetEase(Ease::Linear));  // moves everything by 0.5
  EXPECT_FLOAT_EQ(s.Duration(), 3.5f);
  RunTo(0.25);
  EXPECT_NEAR(card->Transform().scale.x, 1.5f, 1e-4);
  EXPECT_EQ(card->Transform().anchoredPosition.x, 0);
  // A quarter second into the shifted moves: 25% of the one-second move gives 2.5, 50% of the
  // half-second move gives 5.
  RunTo(0.75);
  EXPECT_NEAR(card->Transform().anchoredPosition.x, 2.5f, 1e-4);
  EXPECT_NEAR(other->Transform().anchoredPosition.x, 5, 1e-4);
  RunTo(2.5);
  EXPECT_EQ(card->Transform().anchoredPosition.y, 0);
  RunTo(3);
  EXPECT_NEAR(card->Transform().anchoredPosition.y, 5, 1e-4);
}

TEST_F(SequenceTest, RestartLoopsBeginAgainFromTheInitialState) {
  // A pointer that sweeps right and left for ever, each loop from where it first stood.
  SceneObject* handle = SceneObject::Create("Handle");
  handle->Transform().anchoredPosition = {0, 0};
  int loopsDone = 0;
  // The returned handle is dropped and the sequence still plays. One loop lasts 1.4 s and ends at
  // x = -248, so a restart has to put the handle back to 0 first.
  Sequence::Create()
      .Append(Tween::MoveX(handle, 248, 0.7f).SetEase(Ease::Linear))
      .Append(Tween::MoveX(handle, -248, 0.7f).SetEase(Ease::Linear))
      .SetLoops(-1)
      .OnStepComplete([&] { ++loopsDone; });
  RunTo(0.35);
  EXPECT_NEAR(handle->Transform().anchoredPosition.x, 124, 1e-3);
  RunTo(1.05);
  EXPECT_NEAR(handle->Transform().anchoredPosition.x, 0, 1e-3);
  RunTo(1.4 + 0.35);
  EXPECT_NEAR(handle->Transform().anchoredPosition.x, 124, 1e-3) << "the second loop starts again from x = 0";
  EXPECT_EQ(loopsDone, 1);
  // Time goes from 1.75 to 5.95, which is four loops of 1.4 plus 0.35, so the handle is again
  // halfway through its first sweep.
  app.Step(1.4 * 3);  // one big step over three loops
  EXPECT_NEAR(handle->Transform().anchoredPosition.x, 124, 1e-2);
  EXPECT_EQ(loopsDone, 4);
}

TEST_F(SequenceTest, YoyoPlaysBackwardsAndFiresCallbacksBothWays) {
  // The second loop runs from 2 back to 4, so time t there shows the state of 4 - t: 3.25 matches
  // 0.75, and the callback at 0.5 fires again at 3.5.
  Sequence::Create()
      .Append(Tween::MoveX(card, 10, 1).SetEase(Ease::Linear))
      .InsertCallback(0.5f, Mark("half"))
      .Append(Tween::MoveY(card, 10, 1).SetEase(Ease::Linear))
      .SetLoops(2, LoopType::Yoyo)
      .OnComplete(Mark("done"));
  RunTo(1.5);
  EXPECT_EQ(card->Transform().anchoredPosition, (Vec2{10, 5}));
  RunTo(2.5);  // half a second back into the reversed loop
  EXPECT_EQ(card->Transform().anchoredPosition.x, 10);
  EXPECT_NEAR(card->Transform().anchoredPosition.y, 5, 1e-4);
  RunTo(3.25);
  EXPECT_NEAR(card->Transform().anchoredPosition.x, 7.5f, 1e-4);
  EXPECT_EQ(card->Transform().anchoredPosition.y, 0);
  RunTo(5);
  EXPECT_EQ(card->Transform().anchoredPosition, (Vec2{0, 0}));
  EXPECT_EQ(events, (std::vector<std::string>{"half@0.500", "half@3.500", "done@4.000"}));
}

TEST_F(SequenceTest, DestroyedTargetEndsTheWholeSequenceSilently) {
  SceneObject* icon = SceneObject::Create("Icon");
  Tween move = Tween::Move(icon, {10, 10}, 0.5f);
  Sequence s = Sequence::Create()
                   .Append(move)
                   .AppendCallback(Mark("arrived"))
                   .Append(Tween::Scale(card, 2, 0.5f))
                   .OnComplete(Mark("done"))
                   .OnKill(Mark("killed"));
  RunTo(0.25);
  EXPECT_TRUE(move) << "a child reads active while its sequence plays";
  icon->Destroy();
  // Time is now 0.30; the sequence notices the missing target in the next step, hence the kill at
  // 0.350.
  app.Step(0.05);  // the icon still exists in this frame and is freed at its end
  EXPECT_TRUE(s);
  app.Step(0.05);
  RunTo(2);
  EXPECT_EQ(events, (std::vector<std::string>{"killed@0.350"}));
  EXPECT_FALSE(s);
  EXPECT_FALSE(move);
  EXPECT_EQ(card->Transform().scale, (Vec2{1, 1}));
}

TEST_F(SequenceTest, KillWithCompletionRunsTheRestOnce) {
  Sequence s = Sequence::Create()
                   .Append(Tween::MoveX(card, 10, 1))
                   .AppendCallback(Mark("middle"))
                   .Append(Tween::MoveY(card, 10, 1))
                   .OnComplete(Mark("done"));
  RunTo(0.5);
  // Completing jumps to the end without time passing, so the skipped callback and the completion
  // both carry 0.500.
  s.Kill(true);
  EXPECT_EQ(card->Transform().anchoredPosition, (Vec2{10, 10}));
  EXPECT_EQ(events, (std::vector<std::string>{"middle@0.500", "done@0.500"}));
  RunTo(3);
  EXPECT_EQ(events.size(), 2u);

  // Starts at 3.0 from x = 10, so at 3.5 it is half done; its callback would be due at 4.0.
  Sequence quiet = Sequence::Create().Append(Tween::MoveX(card, 0, 1)).AppendCallback(Mark("never"));
  RunTo(3.5);
  quiet.Kill();
  RunTo(5);
  EXPECT_EQ(events.size(), 2u);
  EXPECT_NEAR(card->Transform().anchoredPosition.x, 2.5f, 1e-3) << "OutQuad halfway: 75% of the way from 10 to 0";
}

TEST_F(SequenceTest, ACallbackMayKillItsOwnSequence) {
  // Declared before it is assigned because the callback refers to it; by the time the callback
  // fires it holds the running sequence.
  Sequence s;
  s = Sequence::Create()
          .AppendInterval(0.5f)
          .AppendCallback([&] {
            events.push_back("stop");
            s.Kill();
          })
          .AppendCallback(Mark("after"))
          .Append(Tween::MoveX(card, 10, 1))
          .OnComplete(Mark("done"));
  // The step covers the whole 1.5 s timeline, so the kill must also stop events still to be
  // handled within the same step.
  app.Step(2);  // one step over everything
  EXPECT_EQ(events, (std::vector<std::string>{"stop"}));
  EXPECT_EQ(card->Transform().anchoredPosition.x, 0);
}

TEST_F(SequenceTest, NestedSequencesAndBigSteps) {
  int inner = 0;
  Sequence pulse = Sequence::Create()
                       .Append(Tween::Scale(card, 1.2f, 0.05f))
                       .Append(Tween::Scale(card, 1.0f, 0.05f))
                       .AppendCallback([&] { ++inner; });
  Sequence::Create()
      .AppendInterval(0.1f)
      .Append(pulse)
      .Append(Tween::MoveX(card, 5, 0.1f))
      .SetLoops(3)
      .OnComplete(Mark("done"));
  // Three loops of 0.3 s need only 0.9 s, yet completion is stamped 10.000: callbacks see the time
  // of the frame, not their place on the timeline.
  app.Step(10);
  EXPECT_EQ(inner, 3) << "each loop of the outer sequence replays the inner one";
  EXPECT_EQ(events, (std::vector<std::string>{"done@10.000"}));
  EXPECT_EQ(card->Transform().scale, (Vec2{1, 1}));
  EXPECT_EQ(card->Transform().anchoredPosition.x, 5);
}

TEST_F(SequenceTest, SteppedClockVisitsEveryEventOfTheTimeline) {
  // The inserted tween plays two loops of 0.4 from 0.5, which stretches the sequence to 1.3 and
  // puts "b" between the two loop ends.
  Sequence::Create()
      .InsertCallback(0.3f, Mark("a"))
      .Insert(0.5f, Tween::MoveX(card, 1, 0.4f).SetLoops(2).OnStepComplete(Mark("loop")))
      .InsertCallback(1.0f, Mark("b"))
      .OnComplete(Mark("done"));
  app.Step(0);
  // The limit of 20 steps keeps a missing event from looping for ever; the comparison below then
  // fails instead.
  for (int i = 0; i < 20 && events.size() < 5; ++i) app.StepToNextDue(0, 10);
  EXPECT_EQ(events, (std::vector<std::string>{"a@0.300", "loop@0.900", "b@1.000", "loop@1.300", "done@1.300"}));
}

TEST_F(SequenceTest, ZeroLengthSequenceFiresItsCallbacksOnItsFirstFrame) {
  Sequence::Create().AppendCallback(Mark("first")).AppendCallback(Mark("second")).OnComplete(Mark("done"));
  app.Step(0.016);
  EXPECT_EQ(events, (std::vector<std::string>{"first@0.016", "second@0.016", "done@0.016"}));
}

TEST_F(SequenceTest, PauseAndDelayShiftTheWholeTimeline) {
  // Without the pause the end would come at 0.5 + 1 = 1.5; standing still from 1 to 2 moves it to
  // 2.5.
  Sequence s = Sequence::Create().AppendInterval(1).AppendCallback(Mark("end")).SetDelay(0.5f);
  RunTo(1);
  s.Pause();
  RunTo(2);
  s.Play();
  RunTo(4);
  EXPECT_EQ(events, (std::vector<std::string>{"end@2.500"}));
}

// Each refusal is logged and leaves the sequence usable, so one capture can collect the different
// messages in turn.
TEST_F(SequenceTest, RefusesChildrenThatCannotJoin) {
  LogCapture log;
  Tween started = Tween::MoveX(card, 10, 1);
  // This frame starts the tween on its own, which is what makes it unfit to be appended.
  app.Step(0.1);
  Sequence s = Sequence::Create().Append(started);
  EXPECT_TRUE(log.Contains("has started playing"));
  Tween fresh = Tween::MoveY(card, 10, 1);
  Sequence other = Sequence::Create().Append(fresh);
  s.Append(fresh);
  EXPECT_TRUE(log.Contains("already belongs to a sequence"));
  fresh.Kill();
  EXPECT_TRUE(log.Contains("killed with its sequence"));
  EXPECT_TRUE(fresh) << "a child is controlled through its sequence";
  other.Append(other);
  EXPECT_TRUE(log.Contains("cannot contain itself"));
  s.Append(Tween());
  EXPECT_TRUE(log.Contains("empty or finished"));
  // The first frame for both sequences: the empty one ends, while the other starts its one-second
  // child and from then on takes no more children.
  app.Step(0.1);
  EXPECT_FALSE(s) << "a sequence left empty ends on its first frame";
  other.AppendInterval(1);
  EXPECT_TRUE(log.Contains("after the sequence started"));
  // Killing the owner also ends the child, which its own Kill above could not do.
  other.Kill();
  EXPECT_FALSE(fresh);
}
