// Names of the SDK's languages (SDKLanguageType, an SDK enumeration). The names are the keys
// of the SDK text table and of the stored language; the numbers follow the platform's list
// of system languages. Depends on the SDK enumerations.
#pragma once

#include "sdk/core/SDKEnums.h"

#include <optional>
#include <string_view>

namespace Mox::SDK {

// "English" for English, and so on; empty for a value outside the enumeration.
constexpr std::string_view ToString(SDKLanguageType type) {
  switch (type) {
    case SDKLanguageType::Chinese:
      return "Chinese";
    case SDKLanguageType::English:
      return "English";
    case SDKLanguageType::Indonesian:
      return "Indonesian";
    case SDKLanguageType::Portuguese:
      return "Portuguese";
    case SDKLanguageType::Thai:
      return "Thai";
  }
  return {};
}

inline constexpr SDKLanguageType kSDKLanguages[] = {SDKLanguageType::Chinese, SDKLanguageType::English,
                                                    SDKLanguageType::Indonesian, SDKLanguageType::Portuguese,
                                                    SDKLanguageType::Thai};

// The language of a name (exact match), or none.
constexpr std::optional<SDKLanguageType> SDKLanguageFromName(std::string_view name) {
  for (SDKLanguageType t : kSDKLanguages)
    if (ToString(t) == name) return t;
  return std::nullopt;
}

// The language of a number (6, 10, 20, 28, 36), or none.
constexpr std::optional<SDKLanguageType> SDKLanguageFromNumber(long long number) {
  for (SDKLanguageType t : kSDKLanguages)
    if (static_cast<long long>(t) == number) return t;
  return std::nullopt;
}

}  // namespace Mox::SDK
