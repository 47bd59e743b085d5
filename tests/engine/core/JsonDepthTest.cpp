// The nesting bound on JSON texts: brackets inside strings don't count, the bound itself is
// accepted, one level more is refused by the parser and by the asset loader.
#include "engine/assets/Assets.h"
#include "engine/core/JsonRecord.h"
#include "engine/core/Log.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {
// Checks at which depth a JSON text is refused, first on the bare text through JsonTooDeep and
// ParseJson, then on a file read by the asset loader. Deep texts come from this helper, which
// writes balanced brackets (depth 2 gives "[[]]"), so such a text can be refused only for its
// depth. The loader test changes the asset root, which is shared state, and has to put it back.
std::string Nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }
}  // namespace

TEST(JsonDepth, TheBoundCountsArraysAndObjectsOutsideStrings) {
  struct Case {
    const char* name;
    std::string text;
    bool tooDeep;
  };
  // The objects row opens 200 arrays, one object and 56 arrays, 257 levels in all; without the
  // object it would be 256 and pass. The siblings row opens 401 arrays but is never more than 201
  // deep.
  const Case cases[] = {
      {"at the bound", Nested(engine::kMaxJsonDepth), false},
      {"one past it", Nested(engine::kMaxJsonDepth + 1), true},
      {"objects count too", std::string(200, '[') + R"({"a":)" + Nested(56) + "}" + std::string(200, ']'), true},
      {"brackets in strings", "[\"" + std::string(1000, '[') + "\"]", false},
      {"an escaped quote keeps the string open", R"(["\"[[[[[[[[[[[[["])", false},
      {"closings never go below zero", "]]]]" + Nested(10), false},
      {"siblings don't add up", "[" + Nested(200) + "," + Nested(200) + "]", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(engine::JsonTooDeep(c.text), c.tooDeep) << c.name;
    // Rows within the bound aren't parsed here, because some are no valid JSON and would be
    // discarded for other reasons than depth.
    if (c.tooDeep) {
      EXPECT_TRUE(engine::ParseJson(c.text).is_discarded()) << c.name;
    }
  }
  EXPECT_FALSE(engine::ParseJson(Nested(engine::kMaxJsonDepth)).is_discarded());
  EXPECT_TRUE(engine::JsonTooDeep(Nested(100000))) << "a hostile text is refused before it is parsed";
}

TEST(JsonDepth, TheAssetLoaderRefusesADeepTableNamingIt) {
  const testsupport::TempDir folder("json-depth");
  const std::filesystem::path& dir = folder.Path();
  std::filesystem::create_directories(dir / "Config");
  // The temporary stream closes at the end of this statement, so the whole text is on disk before
  // the loader reads it.
  std::ofstream(dir / "Config" / "Deep.json") << "{\"rows\":" << Nested(5000) << "}";
  const std::filesystem::path previous = engine::Assets::Root();
  engine::Assets::SetRoot(dir);
  engine::LogCapture log;
  EXPECT_FALSE(engine::Assets::LoadJson("Config/Deep"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "'Config/Deep' nests arrays and objects deeper than 256 levels"));
  // The checks above are EXPECTs, so this line is reached even when one of them fails.
  engine::Assets::SetRoot(previous);
}
