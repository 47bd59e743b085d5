// Automation scripts: one command a line ("tap GameRoot/GUI/Play"), words split on spaces,
// "double quotes" around a word that holds spaces, and '#' starting a comment (at the start
// of a line or of a word). Blank and comment lines are skipped; each command keeps its line
// number so that failures can name it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct AutomationLine {
  int number = 0;  // 1-based line in the file
  std::string command;
  std::vector<std::string> args;
  std::string text;  // the line as written (for messages)
};

struct AutomationScript {
  std::string name;  // the file it came from
  std::vector<AutomationLine> lines;

  // Splits text into command lines; nullopt with `error` set for a line that cannot be read
  // (an unclosed quote).
  [[nodiscard]] static std::optional<AutomationScript> Parse(std::string_view text, std::string name,
                                                             std::string& error);
};

}  // namespace engine
