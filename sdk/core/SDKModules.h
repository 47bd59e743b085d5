// The seams through which the SDK root, the facade and the off-device bridge reach the SDK
// parts that live in their own files: the user-info and remote-config records, the SDK
// models and the monitor, the SDK tables, the language, and the views' own state. Each part
// installs its entry points here when the program starts (a part that isn't installed is
// skipped, with a debug line where that matters); the callers run them in their fixed order.
// Everything is called on the main thread. Depends on: nlohmann json, engine scene.
#pragma once

#include "engine/core/Signal.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>

namespace engine {
class SceneObject;
}

namespace Mox::SDK {

struct SDKModules {
  // ---- start-up of the SDK root, in this order --------------------------------------------
  std::function<void()> languageInit;           // the SDK language
  std::function<void()> slotConfigInit;         // the SDK slot table
  std::function<void()> scratchCardConfigInit;  // the scratch-card table
  std::function<void()> withdrawConfigInit;     // the cash-out table

  // ---- user info and remote configuration --------------------------------------------------
  // Parses a user-info / remote-config text into the current record; false for a bad text
  // (logged by the parser, which leaves the previous record).
  std::function<bool(const std::string&)> formatUserInfo;
  std::function<bool(const std::string&)> formatRemoteConfig;
  // The current user info written as a JSON object; none while no user info is loaded.
  std::function<std::optional<nlohmann::ordered_json>()> currentUserInfo;
  // The remote earn switch (GetEarnedSwitch(0)); none while no remote configuration is loaded.
  std::function<std::optional<int>()> earnedSwitch;

  // ---- SDK models after a successful login, in this order ----------------------------------
  std::function<void()> userModelInit;
  std::function<void()> withdrawModelInit;
  std::function<void()> rateUsModelInit;
  std::function<void()> scratchCardModelInit;
  std::function<void()> slotModelInit;
  std::function<void()> monitorStart;

  // ---- facade ------------------------------------------------------------------------------
  // Counts one completion of a cash-out task kind (the game's WithdrawTaskType value).
  std::function<void(int taskType)> completionConditions;
  // The cash-out model's reset check before its view opens.
  std::function<void()> withdrawCheckReset;
  // Whether the rate-us prompt may be shown now.
  std::function<bool()> canEvaluation;
  // Hands the slot view (just created) the callback to run when it is done.
  std::function<void(engine::SceneObject* view, std::function<void(bool)> callback)> setSlotCallback;

  // ---- scratch cards (the entrance buttons' red dot) ----------------------------------------
  // The number of scratch cards the user holds; none installed: 0.
  std::function<int()> scratchCardAmount;
  // Subscribes to changes of that number; the subscription ends with the connection.
  std::function<engine::Connection(std::function<void(int)>)> connectScratchCardAmount;

  // The current game's modules.
  static SDKModules& Get();
  // Runs a hook when installed; returns whether it ran.
  static bool Run(const std::function<void()>& hook) {
    if (!hook) return false;
    hook();
    return true;
  }
};

}  // namespace Mox::SDK
