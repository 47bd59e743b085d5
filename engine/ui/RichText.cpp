// Rich-text tag parsing: a first pass pairs opening and closing tags, a second emits runs.
#include "engine/ui/RichText.h"

#include <cctype>
#include <optional>
#include <string>

namespace engine {

namespace {

// Turns tagged text into coloured runs. PairTags scans for '<', lets ReadTag recognise one tag at
// a time, then links each closing tag to its opening one by index. ParseRichText walks that list
// with a stack of colours, leaving out the linked tags and copying everything else, unlinked tags
// included, through Append. StripRichText runs the same parse and joins the text, so both
// functions agree on what counts as a tag.
enum class TagKind { Color, Bold, Italic, Size };

// color has a meaning only for an opening Color tag; a closing tag or another kind leaves it at
// its default.
struct Tag {
  size_t begin = 0, end = 0;  // byte range of the tag text, end exclusive
  TagKind kind = TagKind::Color;
  bool closing = false;
  Color color;
  int partner = -1;  // index of the matching tag, -1 when unmatched (then it is plain text)
};

// The match is exact and case-sensitive: "red" is found, "Red" is not, and its tag then stays in
// the text.
std::optional<Color> NamedColor(std::string_view name) {
  struct Named {
    std::string_view name;
    Color color;
  };
  static constexpr Named kNames[] = {
      {"red", {1, 0, 0, 1}},
      {"green", {0, 0.5f, 0, 1}},
      {"lime", {0, 1, 0, 1}},
      {"blue", {0, 0, 1, 1}},
      {"white", {1, 1, 1, 1}},
      {"black", {0, 0, 0, 1}},
      {"yellow", {1, 0.92f, 0.016f, 1}},
      {"cyan", {0, 1, 1, 1}},
      {"magenta", {1, 0, 1, 1}},
      {"grey", {0.5f, 0.5f, 0.5f, 1}},
      {"gray", {0.5f, 0.5f, 0.5f, 1}},
      {"orange", {1, 0.65f, 0, 1}},
  };
  for (const Named& n : kNames)
    if (n.name == name) return n.color;
  return std::nullopt;
}

std::optional<Color> ParseColorValue(std::string_view v) {
  // The size check keeps a lone quote from being taken as both the opening and the closing one.
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
  if (!v.empty() && v.front() == '#') {
    Color c;
    // FromHex gets a C string, and a string_view need not end in a null, hence the copy. A bad hex
    // value fails here and is not tried as a name.
    if (Color::FromHex(std::string(v).c_str(), c)) return c;
    return std::nullopt;
  }
  return NamedColor(v);
}

bool IsDigits(std::string_view v) {
  if (v.empty()) return false;
  for (char ch : v)
    if (!std::isdigit(static_cast<unsigned char>(ch))) return false;
  return true;
}

// Reads the tag starting at text[at] == '<'; nullopt when it is not a tag we understand.
std::optional<Tag> ReadTag(std::string_view text, size_t at) {
  const size_t close = text.find('>', at + 1);
  if (close == std::string_view::npos) return std::nullopt;
  std::string_view body = text.substr(at + 1, close - at - 1);
  // In "<<b>" the first '<' is rejected here, so the scan can still find "<b>" at the second one.
  if (body.find('<') != std::string_view::npos) return std::nullopt;
  Tag tag;
  tag.begin = at;
  tag.end = close + 1;
  if (!body.empty() && body.front() == '/') {
    tag.closing = true;
    body.remove_prefix(1);
    if (body == "color")
      tag.kind = TagKind::Color;
    else if (body == "b")
      tag.kind = TagKind::Bold;
    else if (body == "i")
      tag.kind = TagKind::Italic;
    else if (body == "size")
      tag.kind = TagKind::Size;
    else
      return std::nullopt;
    return tag;
  }
  if (body == "b") {
    tag.kind = TagKind::Bold;
    return tag;
  }
  if (body == "i") {
    tag.kind = TagKind::Italic;
    return tag;
  }
  const size_t eq = body.find('=');
  if (eq == std::string_view::npos) return std::nullopt;
  const std::string_view name = body.substr(0, eq), value = body.substr(eq + 1);
  if (name == "color") {
    auto c = ParseColorValue(value);
    if (!c) return std::nullopt;
    tag.kind = TagKind::Color;
    tag.color = *c;
    return tag;
  }
  // The number is checked but not stored: "<size=12>" is a tag, "<size=1.5>" stays text.
  if (name == "size" && IsDigits(value)) {
    tag.kind = TagKind::Size;
    return tag;
  }
  return std::nullopt;
}

std::vector<Tag> PairTags(std::string_view text) {
  std::vector<Tag> tags;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '<') continue;
    if (auto tag = ReadTag(text, i)) {
      tags.push_back(*tag);
      // The loop's ++i then lands on the first byte after the tag.
      i = tag->end - 1;
    }
  }
  // Pair like brackets: a closing tag matches the innermost open tag of its kind, provided
  // no other open tag lies between them (crossed tags stay plain text).
  std::vector<int> open;
  for (int i = 0; i < static_cast<int>(tags.size()); ++i) {
    Tag& t = tags[static_cast<size_t>(i)];
    if (!t.closing) {
      open.push_back(i);
      continue;
    }
    // In "<b><i>x</b>" the innermost open tag is <i>, so </b> finds no partner and all three tags
    // stay text.
    if (!open.empty() && tags[static_cast<size_t>(open.back())].kind == t.kind) {
      t.partner = open.back();
      tags[static_cast<size_t>(open.back())].partner = i;
      open.pop_back();
    }
  }
  return tags;
}

void Append(std::vector<TextRun>& runs, std::string_view text, Color color) {
  if (text.empty()) return;
  if (!runs.empty() && runs.back().color == color)
    runs.back().text.append(text);
  else
    runs.push_back({std::string(text), color});
}

}  // namespace

std::vector<TextRun> ParseRichText(std::string_view text, Color base) {
  const std::vector<Tag> tags = PairTags(text);
  std::vector<TextRun> runs;
  // The base colour sits at the bottom and is never popped, so back() is valid throughout.
  std::vector<Color> stack{base};
  size_t at = 0;
  for (const Tag& t : tags) {
    // Leaving `at` where it is makes the next Append copy this tag along with the text around it.
    if (t.partner < 0) continue;  // unmatched: stays in the text
    Append(runs, text.substr(at, t.begin - at), stack.back());
    at = t.end;
    // Bold, italic and size tags are cut out without changing the colour, so
    // "<color=red>a<b>b</b></color>c" gives two runs: "ab" in red and "c" in the base colour.
    if (t.kind != TagKind::Color) continue;
    if (t.closing) {
      if (stack.size() > 1) stack.pop_back();
    } else {
      Color c = t.color;
      stack.push_back(c);
    }
  }
  Append(runs, text.substr(at), stack.back());
  return runs;
}

std::string StripRichText(std::string_view text) {
  std::string out;
  for (const TextRun& r : ParseRichText(text, Color::White())) out += r.text;
  return out;
}

}  // namespace engine
