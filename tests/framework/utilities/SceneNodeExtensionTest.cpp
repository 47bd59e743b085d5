// Scene-node helpers: layers by number and name, camera masks, re-parenting and lookups.
#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "framework/utilities/SceneNodeExtension.h"

#include <gtest/gtest.h>

using Mox::SceneNodeExtension;

namespace {

// SetMask and AllMask accept this plain struct, so a camera needs no engine base class here, just
// a cullingMask. The nonzero start value would reveal old bits that survive a call.
struct TestCamera {
  uint32_t cullingMask = 0x1234;
};

class Marker : public engine::Component {};

// Builds the chain Root > A > B. Lookup paths start below the node they are given, so from root
// the deepest node is "A/B". The application is a member, so it exists before SetUp creates the
// nodes.
class SceneNodeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = engine::SceneObject::Create("Root");
    a = engine::SceneObject::Create("A", root);
    b = engine::SceneObject::Create("B", a);
  }
  engine::Application app{std::make_unique<engine::SteppedClockSource>()};
  engine::SceneObject* root = nullptr;
  engine::SceneObject* a = nullptr;
  engine::SceneObject* b = nullptr;
};

}  // namespace

TEST_F(SceneNodeTest, SetLayerOnTheNodeOrItsWholeSubtree) {
  SceneNodeExtension::SetLayer(root, 3, false);
  EXPECT_EQ(root->Layer(), 3);
  // B still has the layer it was created with, 5, because the call without the subtree flag
  // touched only root.
  EXPECT_EQ(b->Layer(), 5);
  SceneNodeExtension::SetLayer(root, "UIModel", true);
  EXPECT_EQ(root->Layer(), 6);
  EXPECT_EQ(a->Layer(), 6);
  EXPECT_EQ(b->Layer(), 6);
  // The capture must exist before the call whose error it is to record. An unknown name is logged
  // and leaves the layer as it was.
  engine::LogCapture log;
  SceneNodeExtension::SetLayer(root, "NoSuchLayer", true);
  EXPECT_EQ(root->Layer(), 6);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "NoSuchLayer"));
}

TEST_F(SceneNodeTest, CameraMasksFromLayerNames) {
  TestCamera camera;
  SceneNodeExtension::SetMask(camera, {"UI", "UIModel"});
  // The mask is replaced, not added to: "UI" is bit 5 and "UIModel" bit 6, giving 0x60 with
  // nothing left of 0x1234.
  EXPECT_EQ(camera.cullingMask, (1u << 5) | (1u << 6));
  SceneNodeExtension::DefineLayer("Effects", 9);
  SceneNodeExtension::SetMask(camera, {"Default", "Effects", "Unknown"});
  // A name defined at run time works like a built-in one, and the unknown name adds no bit: 1 +
  // 512 = 0x201.
  EXPECT_EQ(camera.cullingMask, (1u << 0) | (1u << 9));
  SceneNodeExtension::AllMask(camera, true);
  EXPECT_EQ(camera.cullingMask, 0xFFFFFFFFu);
  SceneNodeExtension::AllMask(camera, false);
  EXPECT_EQ(camera.cullingMask, 0u);
}

TEST_F(SceneNodeTest, ReparentingKeepsOrSetsTheLocalPlacement) {
  engine::SceneObject* other = engine::SceneObject::Create("Other");
  // None of these are default values, so a reset by the next call would show.
  b->Transform().anchoredPosition = {10, 20};
  b->Transform().rotation = 30;
  b->Transform().scale = {2, 2};
  SceneNodeExtension::SetParentEx(b, other);
  EXPECT_EQ(b->Parent(), other);
  EXPECT_EQ(b->Transform().anchoredPosition, (engine::Vec2{10, 20}));
  EXPECT_EQ(b->Transform().scale, (engine::Vec2{2, 2}));

  // Unlike SetParentEx without placement arguments, this resets position, rotation and scale to 0,
  // 0 and 1.
  SceneNodeExtension::SetParentOEx(b, a);
  EXPECT_EQ(b->Parent(), a);
  EXPECT_EQ(b->Transform().anchoredPosition, (engine::Vec2{0, 0}));
  EXPECT_EQ(b->Transform().rotation, 0);
  EXPECT_EQ(b->Transform().scale, (engine::Vec2{1, 1}));

  // The placement arguments have three components but the transform is flat: the z of position and
  // scale is dropped, and rotation takes only the z angle, 45.
  SceneNodeExtension::SetParentEx(b, other, {3, 4, 9}, {0, 0, 45}, {0.5f, 0.25f, 1});
  EXPECT_EQ(b->Transform().anchoredPosition, (engine::Vec2{3, 4}));
  EXPECT_EQ(b->Transform().rotation, 45);
  EXPECT_EQ(b->Transform().scale, (engine::Vec2{0.5f, 0.25f}));

  // With anchors stretched over the parent, sizeDelta is the difference from the parent's size, so
  // this node is 20 narrower and 40 shorter. SetParentZero clears that difference, and the node
  // then matches its parent's size.
  b->Transform().anchorMin = {0, 0};
  b->Transform().anchorMax = {1, 1};
  b->Transform().sizeDelta = {-20, -40};
  SceneNodeExtension::SetParentZero(b, root);
  EXPECT_EQ(b->Parent(), root);
  EXPECT_EQ(b->Transform().anchoredPosition, (engine::Vec2{0, 0}));
  EXPECT_EQ(b->Transform().sizeDelta, (engine::Vec2{0, 0}));
}

TEST_F(SceneNodeTest, FindComponentByPathAndKind) {
  auto* marker = b->AddComponent<Marker>();
  // An empty path means the starting node itself.
  EXPECT_EQ(SceneNodeExtension::FindComponent(root, ""), root);
  EXPECT_EQ(SceneNodeExtension::FindComponent(root, "A/B"), b);
  EXPECT_EQ(SceneNodeExtension::FindComponent(root, "A/C"), nullptr);
  EXPECT_EQ(SceneNodeExtension::FindComponent<Marker>(root, "A/B"), marker);
  // A node that exists but lacks the component gives null, just like a missing node.
  EXPECT_EQ(SceneNodeExtension::FindComponent<Marker>(root, "A"), nullptr);
  EXPECT_EQ(SceneNodeExtension::FindComponent<engine::SceneObject>(root, "A"), a);
  // In the lookup by kind, the type name comes before the path, and the result holds either a
  // component or a node. An empty kind or "GameObject" asks for the node.
  EXPECT_EQ(SceneNodeExtension::FindComponent(root, "Marker", "A/B").component, marker);
  EXPECT_EQ(SceneNodeExtension::FindComponent(root, "", "A").object, a);
  EXPECT_EQ(SceneNodeExtension::FindComponent(root, "GameObject", "A").object, a);
  EXPECT_FALSE(SceneNodeExtension::FindComponent(root, "Image", "A/B"));
  // A type name set on the component is matched as well, so it can be found by a name other than
  // its class name.
  marker->SetTypeName("Highlight");
  EXPECT_EQ(SceneNodeExtension::FindComponent(b, "Highlight", "").component, marker);
}
