// The dimming mask on a stepped clock and through the real input dispatch: its order under the
// top masked view as views open and close (also when an unmasked view below closes), its fade
// and restore, and the tap rule.
#include "engine/ui/Image.h"
#include "tests/framework/ui/ViewFixture.h"

using namespace viewtest;

namespace {

constexpr engine::Color kMaskColor{0, 0, 0, 0.7f};

// A view whose button covers the whole screen: any tap that reaches it counts.
const char* kWall = R"({"template": "Mox/ViewRoot", "components": [{"type": "ProbeView"}],
  "children": [{ "name": "Panel", "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
    "children": [{ "name": "Button", "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
      "components": [{ "type": "Image", "properties": { "color": "#336633" } }, { "type": "Button" }] }] }] })";

class MaskTest : public ViewFixture {
 protected:
  void SetUp() override {
    ViewFixture::SetUp();
    WriteFile("Views/Probe", ViewTemplate());
    WriteFile("Views/Wall", kWall);
    WriteTable({Row("Wall", "Views/Wall"), Row("Plain", "Views/Probe"), Row("Plain2", "Views/Probe"),
                Row("Masked", "Views/Probe", true), Row("Masked2", "Views/Probe", true),
                Row("Closer", "Views/Probe", true, true), Row("Keeper", "Views/Probe", true, false)});
    Initialize();
  }
  engine::Color MaskColorNow() { return Ui().maskMgr.imgMask()->color; }
  // The view that a tap at p reaches (the view of the graphic hit), or "" for none.
  std::string ViewHitAt(engine::Vec2 p) {
    engine::SceneObject* o = HitAt(p);
    if (!o) return "";
    if (o->Name() == Mox::MaskManager::kMaskName) return o->Name();
    auto* view = o->GetComponentInParent<Mox::BaseUI>();
    return view ? view->Owner()->Name() : o->Name();
  }
};

void ExpectColor(engine::Color got, engine::Color want) {
  EXPECT_NEAR(got.r, want.r, 1e-4);
  EXPECT_NEAR(got.g, want.g, 1e-4);
  EXPECT_NEAR(got.b, want.b, 1e-4);
  EXPECT_NEAR(got.a, want.a, 1e-4);
}

}  // namespace

TEST_F(MaskTest, TheMaskSitsUnderEachMaskedViewFadesInAndIsRestoredWhenTheTopOneCloses) {
  Open("Masked");
  EXPECT_TRUE(MaskShown());
  EXPECT_EQ(MaskOrder(), 4);
  ExpectColor(MaskColorNow(), {0, 0, 0, 0.2f});
  RunFor(0.25);
  EXPECT_GT(MaskColorNow().a, 0.2f);
  EXPECT_LT(MaskColorNow().a, 0.7f);
  RunFor(0.3);
  ExpectColor(MaskColorNow(), kMaskColor);

  Open("Masked2");
  EXPECT_EQ(MaskOrder(), 9);
  ExpectColor(MaskColorNow(), {0, 0, 0, 0.2f});
  RunFor(0.1);  // mid-fade
  Ui().DoClose("Masked2");
  EXPECT_TRUE(MaskShown());
  EXPECT_EQ(MaskOrder(), 4);
  ExpectColor(MaskColorNow(), kMaskColor);
  RunFor(0.5);
  ExpectColor(MaskColorNow(), kMaskColor);  // the stopped fade does not come back

  Ui().DoClose("Masked");
  EXPECT_FALSE(MaskShown());
}

TEST_F(MaskTest, AnUnmaskedViewAboveAMaskedOneIsAboveBothAndLeavesTheMaskWhereItIs) {
  OpenFully("Masked");
  OpenFully("Plain");
  EXPECT_EQ(MaskOrder(), 4);
  EXPECT_EQ(Ui().GetView("Plain")->viewLayer(), 10);
  EXPECT_EQ(ViewHitAt(kCentre), "Plain");
  EXPECT_EQ(ViewHitAt(kOutside), "UIMask");
  Ui().DoClose("Plain");
  EXPECT_EQ(MaskOrder(), 4);
  EXPECT_TRUE(MaskShown());
  EXPECT_EQ(ViewHitAt(kCentre), "Masked");
}

TEST_F(MaskTest, TheMaskStaysUnderItsViewWhenViewsBelowCloseAndItsViewMovesDown) {
  // Each case closes views below the masked one; the masked view moves down by 5 each time
  // and the mask must follow it, whether or not the closed view used the mask itself.
  struct Case {
    const char* name;
    std::vector<const char*> below;
  };
  for (const Case& c : {Case{"one unmasked view below", {"Plain"}},
                        Case{"two unmasked views below", {"Plain", "Plain2"}},
                        Case{"a masked view below", {"Masked2"}}}) {
    SCOPED_TRACE(c.name);
    for (const char* b : c.below) OpenFully(b);
    OpenFully("Masked");
    const int expectedStart = 5 * static_cast<int>(c.below.size() + 1);
    ASSERT_EQ(Ui().GetView("Masked")->viewLayer(), expectedStart);
    EXPECT_EQ(MaskOrder(), expectedStart - 1);
    for (const char* b : c.below) {
      Ui().DoClose(b);
      const int order = Ui().GetView("Masked")->viewLayer();
      EXPECT_EQ(MaskOrder(), order - 1) << "after closing " << b;
      RunFor(0.05);
      EXPECT_EQ(ViewHitAt(kCentre), "Masked") << "the mask must not cover its own view";
      EXPECT_EQ(ViewHitAt(kOutside), "UIMask");
    }
    EXPECT_EQ(Ui().GetView("Masked")->viewLayer(), 5);
    Ui().DoClose("Masked");
    EXPECT_FALSE(MaskShown());
  }
}

TEST_F(MaskTest, ATapOnTheMaskClosesTheTopMaskedViewOnlyWhenItsRowSaysSo) {
  ProbeView* wall = OpenFully("Wall");
  TapAt(kOutside);
  ASSERT_EQ(wall->clicks, 1) << "the wall takes taps anywhere";

  struct Case {
    std::vector<const char*> open;  // in opening order; the last is the top masked view
    std::vector<const char*> closed;
    std::vector<const char*> stay;
  };
  for (const Case& c : {Case{{"Keeper"}, {}, {"Keeper"}}, Case{{"Closer"}, {"Closer"}, {}},
                        Case{{"Closer", "Keeper"}, {}, {"Closer", "Keeper"}},
                        Case{{"Keeper", "Closer"}, {"Closer"}, {"Keeper"}}}) {
    SCOPED_TRACE(c.open.back());
    for (const char* v : c.open) OpenFully(v);
    TapAt(kOutside);
    TapAt(kOutside);  // a second tap while it closes changes nothing
    RunFor(0.5);
    for (const char* v : c.closed) EXPECT_FALSE(Ui().IsOpen(v)) << v;
    for (const char* v : c.stay) EXPECT_TRUE(Ui().IsOpen(v)) << v;
    EXPECT_EQ(wall->clicks, 1) << "mask taps never reach the views below";
    for (const char* v : c.stay) Ui().DoClose(v);
    EXPECT_FALSE(MaskShown());
  }
  EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "Closer:OnClose"), 2);
  TapAt(kOutside);
  EXPECT_EQ(wall->clicks, 2);
}
