// Composite formats of the localised texts, the one formatter of the program (the framework's
// and the SDK's texts): "Day {0}", "{0}/{1}", "{0,6}", "{0:.2f}". A field is
// "{index[,alignment][:spec]}" where "spec" is fmt's format spec for the argument's type and a
// negative alignment pads on the right; "{{" and "}}" stand for plain braces. Formatting never
// throws: a field that names a missing argument, or a broken brace or spec, logs one error and
// the result is the text up to that field. TryFormatComposite gives the reason instead of
// logging it, for callers with their own log line and fallback. Padding counts characters
// (engine/core/Utf8.h). Depends on fmt and the engine log.
//
//   engine::FormatComposite("Day {0}", {engine::FormatArg(7)});   // "Day 7"
//   engine::FormatComposite("{0} of {1}", {engine::FormatArg(3)}); // "3 of " (and an error line)
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace engine {

// One argument of a composite format: a truth value, a whole number, a float or a text.
class FormatArg {
 public:
  using Value = std::variant<bool, int64_t, uint64_t, float, double, std::string>;

  FormatArg() : value_(std::string()) {}
  FormatArg(bool v) : value_(v) {}  // NOLINT(google-explicit-constructor): arguments read as values
  template <class T>
  requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && std::is_signed_v<T>) FormatArg(T v)
      : value_(static_cast<int64_t>(v)) {}  // NOLINT(google-explicit-constructor)
  template <class T>
  requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && std::is_unsigned_v<T>) FormatArg(T v)
      : value_(static_cast<uint64_t>(v)) {}                      // NOLINT(google-explicit-constructor)
  FormatArg(float v) : value_(v) {}                              // NOLINT(google-explicit-constructor)
  FormatArg(double v) : value_(v) {}                             // NOLINT(google-explicit-constructor)
  FormatArg(std::string v) : value_(std::move(v)) {}             // NOLINT(google-explicit-constructor)
  FormatArg(std::string_view v) : value_(std::string(v)) {}      // NOLINT(google-explicit-constructor)
  FormatArg(const char* v) : value_(std::string(v ? v : "")) {}  // NOLINT(google-explicit-constructor)

  const Value& value() const { return value_; }
  // The argument as a field without a spec shows it ("7", "7.5", "True", the text itself).
  std::string ToString() const;

  bool operator==(const FormatArg& other) const = default;

 private:
  Value value_;
};

using FormatArgs = std::vector<FormatArg>;

// The outcome of a format: the text (up to the bad field, if any) and why it stopped there
// (empty when every field was filled).
struct CompositeResult {
  std::string text;
  std::string error;
  bool ok() const { return error.empty(); }
};
CompositeResult TryFormatComposite(std::string_view format, std::span<const FormatArg> args);

// The format with its fields replaced by the arguments; on a bad field, the text before it
// and one error line (see the file comment). Never throws.
std::string FormatComposite(std::string_view format, std::span<const FormatArg> args);
inline std::string FormatComposite(std::string_view format, std::initializer_list<FormatArg> args) {
  return FormatComposite(format, std::span<const FormatArg>(args.begin(), args.size()));
}

}  // namespace engine
