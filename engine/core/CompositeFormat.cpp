// Composite formats: a small scanner over the fields; each field is formatted through fmt.
#include "engine/core/CompositeFormat.h"

#include "engine/core/Log.h"
#include "engine/core/Utf8.h"

#include <fmt/format.h>

#include <charconv>
#include <optional>

namespace engine {

namespace {

// Widths larger than this are refused: a table could otherwise ask for gigabytes of padding.
constexpr int kMaxWidth = 1000;

// True when every run of digits in the format spec stays within the width limit.
bool SpecWithinLimits(std::string_view spec) {
  int run = 0;
  for (size_t i = 0; i <= spec.size(); ++i) {
    if (i < spec.size() && spec[i] >= '0' && spec[i] <= '9') {
      // Each run of digits is judged by itself, so "08.3f" is seen as 8 and then 3. The early
      // return keeps run at 1000 or less before the next digit, so the multiplication cannot
      // overflow.
      run = run * 10 + (spec[i] - '0');
      if (run > kMaxWidth) return false;
    } else {
      run = 0;
    }
  }
  return true;
}

// The whole text must be a number: "", "12a", "+1", " 1" and values beyond int all give nullopt. A
// leading '-' does parse, so callers check the sign themselves.
std::optional<int> ParseInt(std::string_view digits) {
  if (digits.empty()) return std::nullopt;
  int value = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

// One field's text; none (with the reason) when fmt refuses the format spec for this value.
std::optional<std::string> FormatField(const FormatArg& arg, std::string_view spec, std::string& reason) {
  // Without a spec the value bypasses fmt's own formatting, which is why a bool shows as "True"
  // here but as "true" once a spec is given.
  if (spec.empty()) return arg.ToString();
  if (!SpecWithinLimits(spec)) {
    reason = fmt::format("the format spec ':{}' asks for more than {} characters", spec, kMaxWidth);
    return std::nullopt;
  }
  const std::string pattern = fmt::format("{{:{}}}", spec);
  // The pattern is known only at run time, so fmt reports a spec that does not suit the value's
  // type (".2f" on a text) by throwing. Catching it here turns it into a reason for the caller.
  try {
    return std::visit([&](const auto& v) { return fmt::format(fmt::runtime(pattern), v); }, arg.value());
  } catch (const std::exception& e) {
    reason = fmt::format("the format spec ':{}' does not fit the argument {} ({})", spec, arg.ToString(), e.what());
    return std::nullopt;
  }
}

}  // namespace

std::string FormatArg::ToString() const {
  return std::visit(
      [](const auto& v) -> std::string {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, bool>)
          return v ? "True" : "False";
        else if constexpr (std::is_same_v<T, std::string>)
          return v;
        else
          return fmt::format("{}", v);
      },
      value_);
}

// One pass from left to right, with i on the next unread character. Each branch either moves i
// past what it consumed or returns with the error set, leaving in result.text what was built so
// far.
CompositeResult TryFormatComposite(std::string_view format, std::span<const FormatArg> args) {
  CompositeResult result;
  std::string& out = result.text;
  out.reserve(format.size());
  size_t i = 0;
  while (i < format.size()) {
    const char c = format[i];
    // Fields are consumed together with their closing brace, so a '}' met here lies outside any
    // field and must be doubled.
    if (c == '}') {
      if (i + 1 < format.size() && format[i + 1] == '}') {
        out += '}';
        i += 2;
        continue;
      }
      result.error = fmt::format("a '}}' at {} closes no field", i);
      return result;
    }
    if (c != '{') {
      out += c;
      ++i;
      continue;
    }
    // With the argument 7, "{{{0}}}" reads as a plain brace, the field and another plain brace,
    // giving "{7}".
    if (i + 1 < format.size() && format[i + 1] == '{') {
      out += '{';
      i += 2;
      continue;
    }
    // A field: {index[,alignment][:spec]}
    const size_t close = format.find('}', i + 1);
    // Another '{' before the closing brace means this field was left open, as in "{0 {1}". The
    // same test refuses fmt's nested fields inside a spec.
    const size_t nested = format.find('{', i + 1);
    if (close == std::string_view::npos || (nested != std::string_view::npos && nested < close)) {
      result.error = fmt::format("the field at {} is not closed", i);
      return result;
    }
    std::string_view field = format.substr(i + 1, close - i - 1);
    std::string_view spec;
    // The spec is cut off before the comma is looked for, so a comma inside the spec is never
    // taken for an alignment. "{1,-8:.2f}" splits into "1,-8" and ".2f", then into index 1 and
    // alignment -8.
    if (size_t colon = field.find(':'); colon != std::string_view::npos) {
      spec = field.substr(colon + 1);
      field = field.substr(0, colon);
    }
    int alignment = 0;  // negative: the text is left-aligned in the field
    bool alignmentRead = true;
    if (size_t comma = field.find(','); comma != std::string_view::npos) {
      std::string_view a = field.substr(comma + 1);
      const bool left = !a.empty() && a.front() == '-';
      if (left) a.remove_prefix(1);
      // The digits alone: a second sign ("--5", "-+5") is no alignment, so that the bound
      // holds for the width whichever way it pads.
      const std::optional<int> parsed = ParseInt(a);
      // A bad alignment is only noted here and is reported together with a bad index below. "{0,}"
      // fails because nothing follows the comma; 0 and kMaxWidth itself are accepted.
      alignmentRead =
          parsed && !a.empty() && a.front() >= '0' && a.front() <= '9' && *parsed >= 0 && *parsed <= kMaxWidth;
      if (alignmentRead) alignment = left ? -*parsed : *parsed;
      field = field.substr(0, comma);
    }
    const std::optional<int> index = ParseInt(field);
    if (!index || *index < 0 || !alignmentRead) {
      result.error = fmt::format("the field '{}' is not of the form {{index[,alignment][:spec]}}",
                                 format.substr(i, close - i + 1));
      return result;
    }
    if (static_cast<size_t>(*index) >= args.size()) {
      result.error =
          fmt::format("the field '{}' names argument {} of {}", format.substr(i, close - i + 1), *index, args.size());
      return result;
    }
    std::string reason;
    std::optional<std::string> text = FormatField(args[static_cast<size_t>(*index)], spec, reason);
    if (!text) {
      result.error = reason;
      return result;
    }
    const size_t width = static_cast<size_t>(alignment < 0 ? -alignment : alignment);
    const size_t length = Utf8Length(*text);
    // The comparison guards the unsigned subtraction, and a text longer than the width is kept
    // whole. For 42, "{0,6}" puts four spaces before it and "{0,-6}" four after.
    const std::string pad = length < width ? std::string(width - length, ' ') : std::string();
    if (alignment >= 0)
      out += pad + *text;
    else
      out += *text + pad;
    i = close + 1;
  }
  return result;
}

std::string FormatComposite(std::string_view format, std::span<const FormatArg> args) {
  CompositeResult result = TryFormatComposite(format, args);
  if (!result.ok()) Log::Errorf("Composite format \"{}\": {}; the text stops there", format, result.error);
  // A member of a local is not moved implicitly on return, so without std::move the text would be
  // copied.
  return std::move(result.text);
}

}  // namespace engine
