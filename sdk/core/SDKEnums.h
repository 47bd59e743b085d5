// The SDK's enumerations (the sound names belong to the SDK audio player). Their values are fixed: some travel as
// numbers, some (the ad states, the view types in log lines) as names, so each has a name table and a parser.
#pragma once

#include <optional>
#include <string_view>

namespace Mox::SDK {

enum class MoxSdkUIType {
  None = 0,
  Await = 1,
  AdAwait = 2,
  Withdraw = 3,
  Information = 4,
  RateUs = 5,
  AccelerateRankings = 6,
  ConditionTips = 7,
  PeopleTips = 8,
  ScratchCard = 9,
  Slot = 10,
  SlotReward = 11,
};

enum class AdStateType {
  AdLoaded = 0,
  AdLoadFailed = 1,
  AdShown = 2,
  AdShownFailed = 3,
  AdHidden = 4,
  AdClicked = 5,
  AdReward = 6,
};

enum class EntranceType { Withdraw = 0, RateUs = 1, ScratchCard = 2, Slot = 3 };

enum class MoxRewardType { Coin = 1, Cash = 2 };

enum class WithdrawMode { None = 0, ModeOne = 1, ModeTow = 2 };

enum class SDKLanguageType { Chinese = 6, English = 10, Indonesian = 20, Portuguese = 28, Thai = 36 };

enum class SDKEventID { Event_Refresh_Account_Info = 0, Event_Refresh_Condition = 1 };

// ---- names ----------------------------------------------------------------------------------
// The value's name ("Withdraw", "AdReward"); "" for a value outside the enumeration.
std::string_view ToString(MoxSdkUIType type);
std::string_view ToString(AdStateType state);
// The value a name stands for; none for a name outside the enumeration (names are exact).
std::optional<MoxSdkUIType> ParseMoxSdkUIType(std::string_view name);
std::optional<AdStateType> ParseAdStateType(std::string_view name);

}  // namespace Mox::SDK
