// Name tables of the SDK's enumerations.
#include "sdk/core/SDKEnums.h"

#include <array>

namespace Mox::SDK {

namespace {

// Converts enum values to and from their names by using the numeric value as the index of its
// name. The entries must therefore follow the enum's numbering without gaps: "Withdraw" sits at
// index 3 because MoxSdkUIType::Withdraw is 3.
constexpr std::array<std::string_view, 12> kUITypeNames = {
    "None",          "Await",      "AdAwait",     "Withdraw", "Information", "RateUs", "AccelerateRankings",
    "ConditionTips", "PeopleTips", "ScratchCard", "Slot",     "SlotReward"};

constexpr std::array<std::string_view, 7> kAdStateNames = {"AdLoaded", "AdLoadFailed", "AdShown", "AdShownFailed",
                                                           "AdHidden", "AdClicked",    "AdReward"};

template <class E, size_t N>
std::string_view NameOf(const std::array<std::string_view, N>& names, E value) {
  // Going through int lets a negative value be rejected before the unsigned cast. With the 12 view
  // names, 11 gives "SlotReward" and 12 gives an empty view.
  const auto i = static_cast<int>(value);
  return i >= 0 && static_cast<size_t>(i) < N ? names[static_cast<size_t>(i)] : std::string_view{};
}

template <class E, size_t N>
std::optional<E> Parse(const std::array<std::string_view, N>& names, std::string_view name) {
  // The index of the first match becomes the enum value, so "AdReward" is found at 6.
  for (size_t i = 0; i < N; ++i)
    if (names[i] == name) return static_cast<E>(i);
  return std::nullopt;
}

}  // namespace

std::string_view ToString(MoxSdkUIType type) { return NameOf(kUITypeNames, type); }
std::string_view ToString(AdStateType state) { return NameOf(kAdStateNames, state); }

std::optional<MoxSdkUIType> ParseMoxSdkUIType(std::string_view name) { return Parse<MoxSdkUIType>(kUITypeNames, name); }
std::optional<AdStateType> ParseAdStateType(std::string_view name) { return Parse<AdStateType>(kAdStateNames, name); }

}  // namespace Mox::SDK
