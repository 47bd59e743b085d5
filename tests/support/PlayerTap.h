// Taps a scene object as a player would: aims at the object's centre, checks that what a finger
// there would touch is the object, one of its parts, or (for an object with no graphic of its
// own) what it lies on, and queues the tap, which the next frame's input stage delivers through
// the hit test. A covered, hidden or untouchable object fails the check with the reason, so a
// test cannot press a button that no player could reach.
//
//   ASSERT_TRUE(testsupport::PlayerTap(app, view->Owner()->Find("Buttons/Close")));
//   Step();   // the tap lands
#pragma once

#include "engine/app/Application.h"
#include "engine/input/InputDispatcher.h"
#include "engine/scene/SceneObject.h"

#include <gtest/gtest.h>

namespace testsupport {

inline ::testing::AssertionResult PlayerTap(engine::Application& app, engine::SceneObject* target) {
  if (!target) return ::testing::AssertionFailure() << "there is no object to tap";
  const auto at = engine::InputDispatcher::TapPoint(target);
  if (!at) return ::testing::AssertionFailure() << "'" << target->Path() << "' is not shown";
  auto& dispatcher = app.Service<engine::InputDispatcher>();
  engine::SceneObject* hit = dispatcher.HitTest(*at);
  if (!hit) return ::testing::AssertionFailure() << "nothing at '" << target->Path() << "' takes taps";
  if (hit != target && !hit->IsChildOf(target) && !target->IsChildOf(hit))
    return ::testing::AssertionFailure() << "'" << target->Path() << "' is covered by '" << hit->Path() << "'";
  dispatcher.TapAt(*at);
  return ::testing::AssertionSuccess();
}

}  // namespace testsupport
