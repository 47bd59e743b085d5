// The scratch surface: stamps along the pointer's path (a single stamp for a tap, one every
// quality units along a drag, no gaps in a fast stroke), the mask's size by quality, the
// running scratched fraction against a full count, fingers scratching independently, no
// scratching while the card changes, and the finish threshold with its listeners.
#include "engine/scene/SceneObject.h"
#include "scratch/EraseProgress.h"
#include "scratch/ScratchCard.h"
#include "scratch/ScratchCoverImage.h"
#include "scratch/ScratchMask.h"
#include "tests/scratch/ScratchTestFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace Mox::SDK;

namespace {

// The cover's size in its own units. At high quality the mask has one pixel per unit.
constexpr engine::Vec2 kCover{480, 460};

// Counts the scratched fraction from scratch: the mean of all mask bytes scaled from 0..255 to
// 0..1, so a mask with half its pixels at 255 gives 0.5. It serves as the reference for the
// fraction the mask keeps as it goes.
double FullMean(const engine::AlphaMask& m) {
  int64_t sum = 0;
  for (uint8_t v : m.values) sum += v;
  return static_cast<double>(sum) / (static_cast<double>(m.values.size()) * 255.0);
}

// Builds a cover without the surrounding view and feeds it pointer events. Between the first
// contact and the lift, a drag leaves its stamps when a frame runs, so the tests call Frame()
// after moving a finger.
class SurfaceTest : public scratchtest::ScratchTest {
 protected:
  // A cover of 480 x 460; the tests give pointer positions in cover units from its lower-left corner.
  void Build(ScratchCard::Quality quality = ScratchCard::Quality::High) {
    engine::SceneObject* o = engine::SceneObject::Create("Cover");
    o->Transform().sizeDelta = kCover;
    o->AddComponent<ScratchCoverImage>();
    card = o->AddComponent<ScratchCard>();
    // Set before Init(), as is the cover's size: the mask's dimensions follow from both.
    card->RenderTextureQuality = quality;
    card->BrushScale = {2, 2};
    card->Init();
    progress = o->AddComponent<EraseProgress>();
    Frame();  // the first frame clears the mask
  }
  void Frame() { app.Step(1.0 / 60); }
  void Down(int id, engine::Vec2 p) { card->OnPointerDown(Event(id, p)); }
  void Drag(int id, engine::Vec2 p) { card->OnDrag(Event(id, p)); }
  void Up(int id, engine::Vec2 p) { card->OnPointerUp(Event(id, p)); }
  engine::PointerEventData Event(int id, engine::Vec2 coverPoint) const {
    const engine::Rect r = card->Owner()->LocalRect();
    engine::PointerEventData e;
    e.pointerId = id;
    // The rectangle's origin is added before the world transform. If the rectangle starts at x =
    // -240, cover x 100 becomes local x -140.
    e.position = card->Owner()->WorldMatrix().Apply({r.x + coverPoint.x, r.y + coverPoint.y});
    return e;
  }
  int64_t Stamps() const { return card->Mask()->StampCount(); }
  // Scales a cover point to a mask pixel: on a mask 120 wide, x = 240 gives 240 / 480 * 120 = 60.
  // The point must lie below the cover's right and upper edges, since x = 480 would give a column
  // one past the last.
  uint8_t MaskAt(engine::Vec2 coverPoint) const {
    const ScratchMask& m = *card->Mask();
    const int x = static_cast<int>(coverPoint.x / kCover.x * m.Width());
    const int y = static_cast<int>(coverPoint.y / kCover.y * m.Height());
    return m.Values().At(x, y);
  }

  ScratchCard* card = nullptr;
  EraseProgress* progress = nullptr;
};

}  // namespace

TEST_F(SurfaceTest, ATapLeavesOneStampAndADragAStampEveryQualityUnits) {
  // The mask's size and the stamps expected for a drag of 40 units, by quality. Each step down
  // halves the mask and doubles the distance between stamps, so 40 stamps become 20 and then 10.
  struct Case {
    ScratchCard::Quality quality;
    int maskW, maskH, stampsFor40Units;
  };
  for (const Case c : {Case{ScratchCard::Quality::High, 480, 460, 40}, Case{ScratchCard::Quality::Medium, 240, 230, 20},
                       Case{ScratchCard::Quality::Low, 120, 115, 10}}) {
    Build(c.quality);
    EXPECT_EQ(card->Mask()->Width(), c.maskW);
    EXPECT_EQ(card->Mask()->Height(), c.maskH);
    Down(0, {100, 100});
    Frame();
    EXPECT_EQ(Stamps(), 1) << "the first contact is a single stamp";
    Up(0, {100, 100});
    EXPECT_EQ(Stamps(), 1) << "a tap without movement leaves that one stamp";
    Down(0, {300, 100});
    Up(0, {300, 100});  // down and up within one frame (an automation tap)
    EXPECT_EQ(Stamps(), 2);
    // Counting starts again here, so the stamps of the two taps do not enter the drag's numbers.
    const int64_t before = Stamps();
    Down(0, {100, 200});
    Frame();
    Drag(0, {140, 200});
    Frame();
    EXPECT_EQ(Stamps() - before, 1 + c.stampsFor40Units);
    Up(0, {150, 200});
    // The lift comes 10 units after the last frame. With stamps every 4 units, 10 / 4 gives 2
    // whole steps, plus one stamp for the lift's own point, so 3 more.
    EXPECT_EQ(Stamps() - before, 1 + c.stampsFor40Units + 10 / static_cast<int>(c.quality) + 1)
        << "the lift scratches the stretch since the last frame and its own point";
    // The cover is removed and a frame run before the next quality builds its own.
    engine::SceneObject::Destroy(card->Owner());
    Frame();
  }
}

TEST_F(SurfaceTest, AFastStrokeLeavesNoGap) {
  // Low quality puts the stamps farthest apart, which makes it the hardest case for an unbroken
  // trail.
  Build(ScratchCard::Quality::Low);
  Down(0, {20, 230});
  Frame();
  Drag(0, {460, 230});  // the whole width in one frame
  Frame();
  Up(0, {460, 230});
  // A mask pixel is 4 units wide at this quality, so a step of 4 looks at each column once, from
  // column 6 to column 114.
  for (float x = 24; x <= 456; x += 4) ASSERT_GT(MaskAt({x, 230}), 0) << "gap at x = " << x;
  EXPECT_EQ(MaskAt({240, 120}), 0) << "far from the stroke nothing is scratched";
}

TEST_F(SurfaceTest, TheRunningFractionIsTheMasksMean) {
  Build(ScratchCard::Quality::Medium);
  // A fixed seed makes the random strokes the same on every run.
  engine::Random r(11);
  for (int stroke = 0; stroke < 12; ++stroke) {
    Down(0, {r.Range(0.f, 480.f), r.Range(0.f, 460.f)});
    Frame();
    for (int i = 0; i < 5; ++i) {
      Drag(0, {r.Range(-40.f, 520.f), r.Range(-40.f, 500.f)});  // also off the cover's edges
      Frame();
    }
    Up(0, {r.Range(0.f, 480.f), r.Range(0.f, 460.f)});
    // Compared after each stroke, so an error that builds up in the running value shows at the
    // stroke where it begins.
    EXPECT_NEAR(card->Mask()->Fraction(), FullMean(card->Mask()->Values()), 1e-6);
  }
  // Makes sure that something was scratched; two fractions of zero would agree as well.
  EXPECT_GT(card->Mask()->Fraction(), 0.2);
}

TEST_F(SurfaceTest, TwoFingersScratchTheirOwnTrailsAndLiftingOneEndsOnlyItsStroke) {
  Build();
  Down(1, {60, 60});
  Down(2, {60, 400});
  Frame();
  Drag(1, {420, 60});
  Drag(2, {420, 400});
  // Both drags are handled in the same frame, so each finger's last position has to be kept apart
  // by its pointer id.
  Frame();
  EXPECT_GT(MaskAt({240, 60}), 0);
  EXPECT_GT(MaskAt({240, 400}), 0);
  // This point lies midway between the two trails, where a line from one finger to the other would
  // pass.
  EXPECT_EQ(MaskAt({240, 230}), 0) << "no trail joins one finger to the other";
  EXPECT_TRUE(card->isPlayAudio);
  Up(1, {420, 60});
  EXPECT_FALSE(card->isPlayAudio) << "a lifted finger stops the sound";
  EXPECT_TRUE(card->IsScratching()) << "the other finger still scratches";
  Drag(2, {420, 300});
  Frame();
  // Lies on the second finger's way from y = 400 down to 300, so its stroke went on from where it
  // was after the first finger lifted.
  EXPECT_GT(MaskAt({420, 350}), 0);
  Up(2, {420, 300});
  EXPECT_FALSE(card->IsScratching());
}

TEST_F(SurfaceTest, NothingIsScratchedWhileTheCardChanges) {
  Build();
  // From Reset() until StartScratch() the card accepts no scratching, so the whole stroke below
  // must leave no stamp and start no sound.
  card->Reset();
  Frame();
  Down(0, {100, 100});
  Frame();
  Drag(0, {300, 100});
  Frame();
  Up(0, {300, 100});
  EXPECT_EQ(Stamps(), 0);
  EXPECT_FALSE(card->isPlayAudio);
  card->StartScratch();
  // A new contact after StartScratch(); the stroke made during the change is not picked up again.
  Down(0, {100, 100});
  Frame();
  EXPECT_GT(Stamps(), 0);
}

TEST_F(SurfaceTest, TheCardFinishesAtTheFinishRateOnceUntilReset) {
  Build(ScratchCard::Quality::Low);
  std::vector<float> progressHeard, completedHeard;
  engine::Connection a = progress->OnProgress.Connect([&](float p) { progressHeard.push_back(p); });
  engine::Connection b = progress->OnCompleted.Connect([&](float p) { completedHeard.push_back(p); });
  Down(0, {40, 40});
  Frame();
  // The fraction cannot exceed 1, so a rate of 2 keeps the card from finishing while the mask
  // settles.
  progress->finishRate = 2;  // not yet
  Drag(0, {440, 420});
  // A finger held still keeps stamping the same spot until the brush's rim is saturated.
  for (int i = 0; i < 40; ++i) Frame();
  const float measured = card->Mask()->Fraction();
  Frame();
  // One more frame must not change the fraction. Otherwise the rates set from it below would be
  // compared with a moving value.
  ASSERT_FLOAT_EQ(card->Mask()->Fraction(), measured) << "the held finger scratches nothing new";
  ASSERT_GT(measured, 0.05f);
  // Just below the measured fraction finishes; a rate just above it does not.
  progress->finishRate = measured + 0.01f;
  Frame();
  EXPECT_TRUE(completedHeard.empty());
  ASSERT_FALSE(progressHeard.empty());
  EXPECT_FLOAT_EQ(progressHeard.back(), measured);
  // The rate is set to exactly the measured fraction, so reaching it is enough and passing it is
  // not required.
  progress->finishRate = measured;
  Frame();
  ASSERT_EQ(completedHeard.size(), 1u);
  EXPECT_FLOAT_EQ(completedHeard[0], measured);
  EXPECT_FLOAT_EQ(progressHeard.back(), 1.0f) << "progress listeners hear the card as done";
  EXPECT_FLOAT_EQ(card->Mask()->Fraction(), 1.0f) << "the rest of the cover goes at once";
  // Remembers how many reports came before the extra drag, so that any later one would show.
  const size_t heard = progressHeard.size();
  Drag(0, {40, 420});
  Frame();
  EXPECT_EQ(progressHeard.size(), heard) << "nothing more is reported for a finished card";
  EXPECT_EQ(completedHeard.size(), 1u);
  Up(0, {40, 420});
  // The card clears its mask and the progress object forgets its finished state; they are reset
  // separately, and a new card needs both before scratching is allowed again.
  card->Reset();
  progress->ResetProgress();
  card->StartScratch();
  Frame();
  EXPECT_FLOAT_EQ(card->Mask()->Fraction(), 0.0f) << "a fresh cover";
  EXPECT_FLOAT_EQ(progress->GetProgress(), 0.0f) << "and nothing measured on it yet";
  Down(0, {40, 40});
  Frame();
  EXPECT_GT(progressHeard.size(), heard) << "reported again after the reset";
}

TEST_F(SurfaceTest, AStrokeWhoseLiftCrossesTheFinishRateFinishesTheCard) {
  // The same stroke, lifted past the rate after a drag, or a tap whose single stamp crosses
  // it; the card finishes in the frame of the lift, with no further touch.
  struct Case {
    const char* name;
    bool drag;
  };
  for (const Case c : {Case{"drag then lift further on", true}, Case{"tap", false}}) {
    SCOPED_TRACE(c.name);
    Build(ScratchCard::Quality::Low);
    std::vector<float> completedHeard;
    engine::Connection done = progress->OnCompleted.Connect([&](float p) { completedHeard.push_back(p); });
    float before = 0;
    if (c.drag) {
      Down(0, {40, 230});
      Frame();
      Drag(0, {200, 230});
      for (int i = 0; i < 40; ++i) Frame();  // until the held finger's spot is saturated
      before = card->Mask()->Fraction();
      ASSERT_GT(before, 0.0f);
      progress->finishRate = before + 1e-4f;  // the lift's stretch is what crosses it
      Frame();
      ASSERT_TRUE(completedHeard.empty()) << "a held finger adds nothing";
      Up(0, {440, 230});
    } else {
      progress->finishRate = 1e-6f;
      Down(0, {240, 230});
      Up(0, {240, 230});  // down and up before any frame
    }
    ASSERT_GT(card->Mask()->Fraction(), progress->finishRate);
    Frame();
    ASSERT_EQ(completedHeard.size(), 1u) << "finished in the frame of the lift";
    EXPECT_GT(completedHeard[0], before);
    EXPECT_FLOAT_EQ(card->Mask()->Fraction(), 1.0f) << "the rest of the cover goes at once";
    Frame();
    EXPECT_EQ(completedHeard.size(), 1u) << "the finish is reported once";
    engine::SceneObject::Destroy(card->Owner());
    Frame();
  }
}

TEST_F(SurfaceTest, TheShippedViewFinishesAtSeventyPercent) {
  // Reads the view's template itself, so the test fails if the threshold is changed there.
  const auto doc = engine::Assets::LoadJson("MoxSDK/Views/ScratchCardView");
  ASSERT_TRUE(doc);
  const std::string text = doc->dump();
  // The search relies on the dumped text having no space after the colon.
  EXPECT_NE(text.find("\"finishRate\":0.7"), std::string::npos);
}
