// The SDK's languages. The names are the keys of the SDK text table and of the stored
// language; the numbers follow the platform's list of system languages. Standard library only.
#pragma once

#include <optional>
#include <string_view>

namespace Mox::SDK {

enum class SDKLanguageType {
  Chinese = 6,
  English = 10,
  Indonesian = 20,
  Portuguese = 28,
  Thai = 36,
};

// "English" for English, and so on; empty for a value outside the enumeration.
constexpr std::string_view ToString(SDKLanguageType type) {
  switch (type) {
    case SDKLanguageType::Chinese: return "Chinese";
    case SDKLanguageType::English: return "English";
    case SDKLanguageType::Indonesian: return "Indonesian";
    case SDKLanguageType::Portuguese: return "Portuguese";
    case SDKLanguageType::Thai: return "Thai";
  }
  return {};
}

// The language of a name (exact match), or none.
constexpr std::optional<SDKLanguageType> SDKLanguageFromName(std::string_view name) {
  for (SDKLanguageType t : {SDKLanguageType::Chinese, SDKLanguageType::English, SDKLanguageType::Indonesian,
                            SDKLanguageType::Portuguese, SDKLanguageType::Thai})
    if (ToString(t) == name) return t;
  return std::nullopt;
}

// The language of a number (6, 10, 20, 28, 36), or none.
constexpr std::optional<SDKLanguageType> SDKLanguageFromNumber(long long number) {
  for (SDKLanguageType t : {SDKLanguageType::Chinese, SDKLanguageType::English, SDKLanguageType::Indonesian,
                            SDKLanguageType::Portuguese, SDKLanguageType::Thai})
    if (static_cast<long long>(t) == number) return t;
  return std::nullopt;
}

}  // namespace Mox::SDK
