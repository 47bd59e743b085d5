// Script tokenising.
#include "engine/automation/AutomationScript.h"

#include <fmt/format.h>

namespace engine {

// Walks the text line by line, cuts each line into words, and stores the first word as the command
// and the rest as its arguments. The first unclosed quote ends the whole parse, so a caller gets
// either the complete script or none. A text without commands gives a script with no lines.
std::optional<AutomationScript> AutomationScript::Parse(std::string_view text, std::string name, std::string& error) {
  AutomationScript script;
  script.name = std::move(name);
  int number = 0;
  size_t pos = 0;
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view raw = text.substr(pos, end - pos);
    pos = end + 1;
    ++number;
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);

    std::vector<std::string> words;
    size_t i = 0;
    bool comment = false;
    while (i < raw.size() && !comment) {
      while (i < raw.size() && (raw[i] == ' ' || raw[i] == '\t')) ++i;
      if (i >= raw.size()) break;
      if (raw[i] == '#') {
        comment = true;
        break;
      }
      std::string word;
      if (raw[i] == '"') {
        const size_t close = raw.find('"', i + 1);
        if (close == std::string_view::npos) {
          error = fmt::format("{}:{}: unclosed quote in '{}'", script.name, number, raw);
          return std::nullopt;
        }
        // The quotes have no escapes, and "" gives an empty word, which is how a script passes an
        // empty argument.
        word = std::string(raw.substr(i + 1, close - i - 1));
        i = close + 1;
      } else {
        // A bare word ends only at a space or tab, so a '#' or '"' inside it is kept: a#b is one
        // word.
        const size_t start = i;
        while (i < raw.size() && raw[i] != ' ' && raw[i] != '\t') ++i;
        word = std::string(raw.substr(start, i - start));
      }
      words.push_back(std::move(word));
    }
    if (words.empty()) {
      if (end == text.size()) break;
      continue;
    }
    AutomationLine line;
    line.number = number;
    line.command = words.front();
    line.args.assign(words.begin() + 1, words.end());
    line.text = std::string(raw);
    script.lines.push_back(std::move(line));
    if (end == text.size()) break;
  }
  return script;
}

}  // namespace engine
