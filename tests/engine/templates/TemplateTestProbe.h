// A component for template tests: reads a few properties, records every hook it runs in
// one shared event list, and counts live instances so tests can see what was freed.
#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/templates/ChildLookup.h"
#include "engine/templates/PropertyReader.h"
#include "engine/templates/Templates.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace probe {

inline std::vector<std::string>& Events() {
  static std::vector<std::string> events;
  return events;
}

inline int& Live() {
  static int live = 0;
  return live;
}

class TestProbe : public engine::Component {
 public:
  TestProbe() { ++Live(); }
  ~TestProbe() override { --Live(); }

  std::string tag;
  int count = 0;
  engine::Color color;
  std::string needs;  // a child path looked up in Awake
  engine::SceneObject* found = nullptr;
  std::vector<int> list;  // read through the raw JSON (throws on a wrong form)
  std::string spawn;      // a template instantiated under this object in Awake
  engine::SceneObject* spawned = nullptr;
  engine::ObjectTemplate item;  // a template named by a property, for lists and pools
  int updates = 0;

  void ReadProperties(engine::PropertyReader& props) override {
    props.Read("tag", tag);
    props.Read("count", count);
    props.Read("color", color);
    props.Read("needs", needs);
    props.Read("spawn", spawn);
    engine::Templates::ReadTemplate(props, "item", item);
    if (const nlohmann::ordered_json* raw = props.Raw("list")) list = raw->get<std::vector<int>>();
    Events().push_back(tag + ":Read");
  }

 protected:
  void Awake() override {
    if (!needs.empty()) found = engine::RequireChild(this, needs);
    if (!spawn.empty()) spawned = engine::Templates::Instantiate(spawn, Owner());
    Events().push_back(tag + ":Awake");
  }
  void OnEnable() override { Events().push_back(tag + ":OnEnable"); }
  void Start() override { Events().push_back(tag + ":Start"); }
  void Update() override {
    if (++updates == 1) Events().push_back(tag + ":Update");
  }
  void OnDisable() override { Events().push_back(tag + ":OnDisable"); }
  void OnDestroy() override { Events().push_back(tag + ":OnDestroy"); }
};

}  // namespace probe
