// The shipped view templates show words only from the language tables. The rule, for every
// object template under resources/ (a JSON file whose root has "components" or "children"):
// a Label whose authored "text" holds a word (two letters in a row, in any script, once
// colour tags are taken out) must sit beside a LanguageComponent or SDKLanguageComponent, or
// be a LanguageText; numbers, amounts, signs and lone letters ("X1", "+$0.00", "B") may stay.
// Every language component's id must be a row of its table (game components: the game's table,
// SDKLanguageComponent: the SDK's). A failure names the file and the node's path.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

fs::path ResourcesDir() { return fs::path(BINGO_SOURCE_DIR) / "resources"; }

std::u32string Decode(const std::string& s) {
  std::u32string out;
  for (size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    const int len = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 1;
    char32_t c = len == 1 ? b : b & (0x7F >> len);
    for (int k = 1; k < len && i + k < s.size(); ++k) c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out.push_back(c);
    i += len;
  }
  return out;
}

// Letters of the scripts the game is written in; signs, digits, punctuation and symbols are not.
bool IsLetter(char32_t c) {
  if (c < 0x80) return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  if (c == 0xD7 || c == 0xF7) return false;                                       // × ÷
  if (c >= 0xC0 && c <= 0x24F) return true;                                       // Latin
  if (c >= 0x0E01 && c <= 0x0E4E) return c != 0x0E3F;                             // Thai, not ฿
  if ((c >= 0x3040 && c <= 0x30FF) || (c >= 0x4E00 && c <= 0x9FFF)) return true;  // kana, CJK
  return c >= 0xAC00 && c <= 0xD7AF;                                              // Hangul
}

// True when the text, without its colour tags, holds two letters in a row.
bool HasWords(const std::string& text) {
  std::string plain;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '<') {
      const size_t close = text.find('>', i);
      if (close != std::string::npos) {
        i = close;
        continue;
      }
    }
    plain += text[i];
  }
  char32_t previous = 0;
  for (char32_t c : Decode(plain)) {
    if (IsLetter(c) && IsLetter(previous)) return true;
    previous = c;
  }
  return false;
}

struct Tables {
  json game, sdk;
};

// Every fault of one template, one line each: "file: node Path/To/Node: what".
void CheckNode(const json& node, const std::string& path, const std::string& file, const Tables& tables,
               std::vector<std::string>& faults) {
  const std::string here = path.empty() ? node.value("name", std::string("(root)")) : path;
  const json components = node.value("components", json::array());
  bool localised = false;
  const json* label = nullptr;
  for (const json& c : components) {
    const std::string type = c.value("type", "");
    const json props = c.value("properties", json::object());
    if (type == "Label" || type == "LanguageText") label = &c;
    if (type != "LanguageComponent" && type != "LanguageText" && type != "SDKLanguageComponent") continue;
    localised = true;
    const std::string id = props.value("normalID", "");
    const json& table = type == "SDKLanguageComponent" ? tables.sdk : tables.game;
    if (!id.empty() && !table.contains(id))
      faults.push_back(file + ": node " + here + ": " + type + " names text id " + id + ", which " +
                       (type == "SDKLanguageComponent" ? "MoxSDK/Configs/SDKLanguage.json" : "Language/Language.json") +
                       " does not have");
  }
  if (label && !localised) {
    const std::string text = label->value("properties", json::object()).value("text", "");
    if (HasWords(text))
      faults.push_back(file + ": node " + here + ": label text \"" + text +
                       "\" has words but no LanguageComponent, LanguageText or SDKLanguageComponent; give it a text "
                       "id from the language table (docs/text-ids.md)");
  }
  for (const json& child : node.value("children", json::array()))
    CheckNode(child, here + "/" + child.value("name", std::string("?")), file, tables, faults);
}

std::vector<std::string> CheckTemplate(const json& root, const std::string& file, const Tables& tables) {
  std::vector<std::string> faults;
  // Node paths are as scripts and code write them: from below the root.
  json top = root;
  top.erase("children");
  CheckNode(top, root.value("name", std::string("(root)")), file, tables, faults);
  for (const json& child : root.value("children", json::array()))
    CheckNode(child, child.value("name", std::string("?")), file, tables, faults);
  return faults;
}

json ReadJson(const fs::path& file) {
  std::ifstream in(file);
  return json::parse(in, nullptr, false);
}

Tables ShippedTables() {
  return {ReadJson(ResourcesDir() / "Language" / "Language.json"),
          ReadJson(ResourcesDir() / "MoxSDK" / "Configs" / "SDKLanguage.json")};
}

bool IsTemplate(const json& j) {
  return j.is_object() && ((j.contains("components") && j["components"].is_array()) ||
                           (j.contains("children") && j["children"].is_array()));
}

}  // namespace

TEST(TemplateTextsTest, TheRuleTellsWordsFromNumbersAndAmounts) {
  struct Case {
    const char* text;
    bool words;
  };
  const Case cases[] = {
      {"Claim", true},
      {"Leave the level?", true},
      {"ของขวัญ", true},
      {"领取", true},
      {"Tiket", true},
      {"<color=#FF0000>Go</color>", true},
      {"+$0.00", false},
      {"X1", false},
      {"1X", false},
      {"B", false},
      {"0.00%", false},
      {"+0", false},
      {"...", false},
      {"฿100", false},
      {"<color=#00FF00>12</color>", false},
      {"Rp 48.000,00", true},
      {"×4", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(HasWords(c.text), c.words) << c.text;
}

TEST(TemplateTextsTest, AFixedEnglishLabelAndAMissingIdAreNamedByFileAndNode) {
  const Tables tables{json::parse(R"({ "10001": { "English": "Loading..." } })"),
                      json::parse(R"({ "10001": { "English": "Cash Out" } })")};
  const json view = json::parse(R"({
    "name": "Demo", "components": [ { "type": "BaseUI" } ],
    "children": [
      { "name": "Panel", "children": [
        { "name": "Title", "components": [ { "type": "Label", "properties": { "text": "Leave?" } } ] },
        { "name": "Hint", "components": [ { "type": "Label", "properties": { "text": "Loading..." } },
                                          { "type": "LanguageComponent", "properties": { "normalID": "10001" } } ] },
        { "name": "Amount", "components": [ { "type": "Label", "properties": { "text": "+$0.00" } } ] },
        { "name": "Gone", "components": [ { "type": "LanguageText", "properties": { "normalID": "10999" } } ] },
        { "name": "Sdk", "components": [ { "type": "Label" },
                                         { "type": "SDKLanguageComponent", "properties": { "normalID": "10001" } } ] }
      ] }
    ] })");
  const std::vector<std::string> faults = CheckTemplate(view, "UI/Demo.json", tables);
  ASSERT_EQ(faults.size(), 2u) << ::testing::PrintToString(faults);
  EXPECT_NE(faults[0].find("UI/Demo.json: node Panel/Title: label text \"Leave?\" has words"), std::string::npos)
      << faults[0];
  EXPECT_NE(faults[1].find("UI/Demo.json: node Panel/Gone: LanguageText names text id 10999"), std::string::npos)
      << faults[1];
}

TEST(TemplateTextsTest, EveryShippedTemplateTakesItsWordsFromTheLanguageTables) {
  const Tables tables = ShippedTables();
  ASSERT_TRUE(tables.game.is_object() && tables.sdk.is_object());
  std::vector<fs::path> files;
  for (const auto& e : fs::recursive_directory_iterator(ResourcesDir()))
    if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  int templates = 0;
  for (const fs::path& file : files) {
    const json j = ReadJson(file);
    if (!IsTemplate(j)) continue;
    ++templates;
    for (const std::string& fault : CheckTemplate(j, fs::relative(file, ResourcesDir()).generic_string(), tables))
      ADD_FAILURE() << fault;
  }
  EXPECT_GT(templates, 0) << "no templates found under " << ResourcesDir();
}
