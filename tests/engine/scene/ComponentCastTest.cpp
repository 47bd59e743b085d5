// Component lookups by type give what dynamic_cast gives, also for a type reached through a
// second base (a pointer adjustment), for types that are not the one asked for, and once the
// remembered answers crowd each other out.
#include "engine/app/Application.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentCast.h"
#include "engine/scene/SceneObject.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

using namespace engine;

namespace {

struct Clickable {
  virtual ~Clickable() = default;
  int clicks = 0;
};
class Plain : public Component {};
class Derived : public Plain {};
// The interface comes second: a Clickable* differs from the Component* of the same object.
class Button2 : public Component, public Clickable {};
class Other : public Component {};

// Many distinct types, to fill the remembered answers.
template <int N>
class Many : public Component {};
template <int... N>
void AskMany(std::integer_sequence<int, N...>) {
  (
      [] {
        Many<N> m;
        Component* c = &m;
        EXPECT_EQ(ComponentCast<Clickable>(c), nullptr);
        EXPECT_EQ(ComponentCast<Many<N>>(c), &m);
      }(),
      ...);
}

TEST(ComponentCast, GivesWhatDynamicCastGives) {
  Plain plain;
  Derived derived;
  Button2 button;
  Other other;
  Component* all[] = {&plain, &derived, &button, &other};
  for (int round = 0; round < 2; ++round) {  // the second round answers from memory
    SCOPED_TRACE(round);
    for (Component* c : all) {
      EXPECT_EQ(ComponentCast<Plain>(c), dynamic_cast<Plain*>(c));
      EXPECT_EQ(ComponentCast<Derived>(c), dynamic_cast<Derived*>(c));
      EXPECT_EQ(ComponentCast<Clickable>(c), dynamic_cast<Clickable*>(c));
      EXPECT_EQ(ComponentCast<Other>(c), dynamic_cast<Other*>(c));
    }
    EXPECT_EQ(ComponentCast<Clickable>(static_cast<Component*>(&button)), static_cast<Clickable*>(&button));
    EXPECT_NE(static_cast<void*>(ComponentCast<Clickable>(static_cast<Component*>(&button))),
              static_cast<void*>(static_cast<Component*>(&button)))
        << "the pointer is adjusted to the second base";
    EXPECT_EQ(ComponentCast<Plain>(static_cast<Component*>(nullptr)), nullptr);
  }
  AskMany(std::make_integer_sequence<int, 300>{});
  for (Component* c : all)
    EXPECT_EQ(ComponentCast<Clickable>(c), dynamic_cast<Clickable*>(c)) << "still right when crowded";
}

TEST(ComponentCast, SceneObjectLookupsUseIt) {
  Application app{std::make_unique<SteppedClockSource>()};
  SceneObject* o = SceneObject::Create("Object");
  auto* button = o->AddComponent<Button2>();
  auto* derived = o->AddComponent<Derived>();
  o->AddComponent<Other>();
  EXPECT_EQ(o->GetComponent<Clickable>(), static_cast<Clickable*>(button));
  EXPECT_EQ(o->GetComponent<Plain>(), derived);
  EXPECT_EQ(o->GetComponents<Component>().size(), 3u);
  derived->SetEnabled(false);
  EXPECT_EQ(o->GetEnabledComponent<Plain>(), nullptr);
  int seen = 0;
  o->ForEachComponent<Component>([&](Component*) { return ++seen < 2; });
  EXPECT_EQ(seen, 2) << "stops when asked to";
  SceneObject::Destroy(o);
  app.Step(0.016);
}

}  // namespace
