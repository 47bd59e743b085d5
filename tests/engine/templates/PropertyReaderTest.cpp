// Typed reads of template properties: accepted forms, malformed values that record an error
// naming the place, absent values that leave the target alone, and unused properties.
#include "engine/templates/PropertyReader.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

using namespace engine;
using Json = nlohmann::ordered_json;

// Reads values through a PropertyReader built on a JSON object and a place string, then looks at
// the return value, the target, the recorded errors and the list of unused names. A good value is
// converted, stored and marked used; a malformed one returns false, adds one error and leaves the
// target as it was; an absent one returns false without an error. The reader is handed a pointer
// to the JSON, so the tests keep that JSON in a local declared before the reader.
TEST(PropertyReader, ReadsEachFormAndMarksItUsed) {
  const Json props = Json::parse(R"({
    "flag": true, "count": -3, "speed": 1.5, "ratio": 2, "label": "Hi", "pos": [1, 2.5],
    "hex": "#FF000080", "rgb": [0, 0.5, 1], "rect": [1, 2, 3, 4], "steps": [0.5, 1],
    "names": ["a", "b"], "mode": "Filled", "extra": {"nested": 1}, "unread": 0 })");
  PropertyReader r(&props, "UI/View.json:View/Part");
  // The starting values of the scalars differ from those in the JSON, so a read that reports
  // success without storing anything is caught.
  bool flag = false;
  int count = 0;
  float speed = 0, ratio = 0;
  std::string label;
  Vec2 pos;
  Color hex, rgb;
  Rect rect;
  std::vector<float> steps;
  std::vector<std::string> names;
  int mode = -1;
  // The read runs first and && then looks at the stored value, so this checks both the result and
  // the target.
  EXPECT_TRUE(r.Read("flag", flag) && flag);
  EXPECT_TRUE(r.Read("count", count));
  EXPECT_EQ(count, -3);
  EXPECT_TRUE(r.Read("speed", speed));
  EXPECT_FLOAT_EQ(speed, 1.5f);
  EXPECT_TRUE(r.Read("ratio", ratio)) << "an integer is a fine float";
  EXPECT_FLOAT_EQ(ratio, 2);
  EXPECT_TRUE(r.Read("label", label));
  EXPECT_EQ(label, "Hi");
  EXPECT_TRUE(r.Read("pos", pos));
  EXPECT_EQ(pos, (Vec2{1, 2.5f}));
  EXPECT_TRUE(r.Read("hex", hex));
  EXPECT_FLOAT_EQ(hex.r, 1);
  // The last two hex digits are the alpha: 0x80 is 128, and 128/255 is about 0.502, not 0.5.
  EXPECT_NEAR(hex.a, 128.f / 255, 1e-6);
  EXPECT_TRUE(r.Read("rgb", rgb));
  EXPECT_EQ(rgb, (Color{0, 0.5f, 1, 1})) << "three numbers mean an opaque colour";
  EXPECT_TRUE(r.Read("rect", rect));
  EXPECT_EQ(rect, (Rect{1, 2, 3, 4}));
  EXPECT_TRUE(r.Read("steps", steps));
  EXPECT_EQ(steps, (std::vector<float>{0.5f, 1}));
  EXPECT_TRUE(r.Read("names", names));
  EXPECT_EQ(names, (std::vector<std::string>{"a", "b"}));
  // Stores the position of the matching name in the list, so "Filled" gives 1. The order of the
  // names must therefore follow the values the caller gives them.
  EXPECT_TRUE(r.ReadEnum("mode", mode, {"Simple", "Filled"}));
  EXPECT_EQ(mode, 1);
  // Hands out the JSON value itself without converting it. The call also marks the property used,
  // which is why "extra" is missing from the unused names below.
  ASSERT_NE(r.Raw("extra"), nullptr);
  EXPECT_EQ((*r.Raw("extra"))["nested"], 1);
  EXPECT_TRUE(r.Ok());
  EXPECT_EQ(r.Unused(), (std::vector<std::string>{"unread"}));
}

TEST(PropertyReader, MalformedValuesRecordAnErrorAndLeaveTheTarget) {
  struct Case {
    const char* json;  // the value of property "p"
    // A callable, because the target's type selects which Read overload a case exercises.
    std::function<bool(PropertyReader&)> read;
    const char* error;
  };
  // The cases share these targets by reference. Their values are unlike those in the cases, and
  // the checks after the loop show that no failed read changed one.
  int i = 7;
  float f = 7;
  bool b = true;
  std::string s = "keep";
  Vec2 v{7, 7};
  Color c = Color::White();
  Rect rc{7, 7, 7, 7};
  std::vector<float> fl{7};
  std::vector<std::string> sl{"keep"};
  int e = 7;
  // The two integers out of range lie just beyond 32 bits: 4294967297 would be cut to 1 and
  // -2147483649 would wrap to 2147483647. Both must be refused, not stored wrapped or clamped.
  const Case cases[] = {
      {"1.5", [&](PropertyReader& r) { return r.Read("p", i); }, "property 'p' must be an integer"},
      {"\"3\"", [&](PropertyReader& r) { return r.Read("p", i); }, "property 'p' must be an integer"},
      {"4294967297", [&](PropertyReader& r) { return r.Read("p", i); }, "property 'p' is out of range"},
      {"-2147483649", [&](PropertyReader& r) { return r.Read("p", i); }, "property 'p' is out of range"},
      {"true", [&](PropertyReader& r) { return r.Read("p", f); }, "property 'p' must be a number"},
      {"1", [&](PropertyReader& r) { return r.Read("p", b); }, "property 'p' must be true or false"},
      {"5", [&](PropertyReader& r) { return r.Read("p", s); }, "property 'p' must be a string"},
      {"[1]", [&](PropertyReader& r) { return r.Read("p", v); }, "property 'p' must be [x, y]"},
      {"[1, \"2\"]", [&](PropertyReader& r) { return r.Read("p", v); }, "property 'p' must be [x, y]"},
      {"\"red\"", [&](PropertyReader& r) { return r.Read("p", c); }, "must be a colour like"},
      {"\"#12345\"", [&](PropertyReader& r) { return r.Read("p", c); }, "must be a colour like"},
      {"[1, 2]", [&](PropertyReader& r) { return r.Read("p", c); }, "must be [r, g, b, a]"},
      {"[1, 2, 3]", [&](PropertyReader& r) { return r.Read("p", rc); }, "must be [x, y, width, height]"},
      {"[1, null]", [&](PropertyReader& r) { return r.Read("p", fl); }, "must be an array of numbers"},
      {"\"a\"", [&](PropertyReader& r) { return r.Read("p", sl); }, "must be an array of strings"},
      {"\"Tiled\"",
       [&](PropertyReader& r) {
         return r.ReadEnum("p", e, {"Simple", "Filled"});
       },
       "property 'p' must be one of: Simple, Filled"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.json);
    // The JSON library turns a list of pairs that start with a string into an object, so this
    // builds {"p": value}.
    const Json props = Json{{"p", Json::parse(k.json)}};
    PropertyReader r(&props, "F.json:Root/Node");
    EXPECT_FALSE(k.read(r));
    ASSERT_EQ(r.Errors().size(), 1u);
    // rfind with position 0 can match only at the start, so this tests that the message begins
    // with the place.
    EXPECT_EQ(r.Errors()[0].rfind("F.json:Root/Node: ", 0), 0u) << r.Errors()[0];
    EXPECT_NE(r.Errors()[0].find(k.error), std::string::npos) << r.Errors()[0];
    EXPECT_TRUE(r.Unused().empty()) << "a malformed property is not also reported as unknown";
  }
  EXPECT_EQ(i, 7);
  EXPECT_EQ(f, 7);
  EXPECT_TRUE(b);
  EXPECT_EQ(s, "keep");
  EXPECT_EQ(v, (Vec2{7, 7}));
  EXPECT_EQ(c, Color::White());
  EXPECT_EQ(rc, (Rect{7, 7, 7, 7}));
  EXPECT_EQ(fl, (std::vector<float>{7}));
  EXPECT_EQ(sl, (std::vector<std::string>{"keep"}));
  EXPECT_EQ(e, 7);
}

TEST(PropertyReader, AbsentPropertiesAndNonObjects) {
  int value = 5;
  // A null pointer stands for a component without properties: reads find nothing, and that is no
  // error.
  PropertyReader none(nullptr, "F.json:R");
  EXPECT_FALSE(none.Read("p", value));
  EXPECT_EQ(value, 5);
  EXPECT_TRUE(none.Ok());
  EXPECT_FALSE(none.Has("p"));

  const Json list = Json::array({1, 2});
  // The wrong type is reported on construction, before any read. Later reads just return false,
  // and no elements are listed as unused.
  PropertyReader wrong(&list, "F.json:R");
  EXPECT_FALSE(wrong.Ok());
  EXPECT_EQ(wrong.Errors()[0], "F.json:R: properties must be an object");
  EXPECT_FALSE(wrong.Read("p", value));
  EXPECT_TRUE(wrong.Unused().empty());
}
