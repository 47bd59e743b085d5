// SettleGauge: the settlement's multiplier gauge as data of the settlement view's template:
// the seven gears' multiples (a property of the view's component) and the gears' spans under
// the pointer (their rects), with the pure rules of the gauge: which gear lies under the
// pointer and where the looping pointer is at a moment of its sweep. The view reads its
// multiples through ReadMultiples; tools that stand in for the view (the simulator) read the
// whole gauge from the same template through FromTemplate. Depends on nlohmann::json and the
// engine's property reader.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct SettleGauge {
  // A gear of the gauge in the pointer's space: left edge and width.
  struct GearSpan {
    float x = 0;
    float width = 0;
  };

  static constexpr int kGearCount = 7;
  static constexpr std::array<int, kGearCount> kDefaultMultiple{2, 3, 4, 5, 4, 3, 2};
  // The pointer sweeps to +kHandleX and back to -kHandleX, each leg in kHandleSeconds.
  static constexpr float kHandleX = 248;
  static constexpr float kHandleSeconds = 0.7f;
  static constexpr double kLoopSeconds = 2.0 * kHandleSeconds;
  // The settlement view's template, its component and the nodes of the gauge.
  static constexpr std::string_view kTemplate = "UI/Level/SettleView";
  static constexpr std::string_view kComponent = "SettleView";
  static constexpr std::array<std::string_view, 2> kGaugePath{"Panel", "Gauge"};
  static constexpr std::string_view kHandleName = "Handle";
  // A gear that is missing: no pointer position lies on it.
  static constexpr GearSpan kNoGear{1e9f, 0};

  std::array<int, kGearCount> multiple = kDefaultMultiple;
  std::array<GearSpan, kGearCount> gears{kNoGear, kNoGear, kNoGear, kNoGear, kNoGear, kNoGear, kNoGear};
  float handleStart = -kHandleX;  // the pointer's local x when the sweep starts

  // ---- pure rules ---------------------------------------------------------------------------
  // A "multiple" property: exactly seven whole numbers of at least 1. None when it is not, with
  // `problem` set to a log line naming `where` (the template file and node), what is wrong and
  // the multiples `kept` instead.
  static std::optional<std::array<int, kGearCount>> ReadMultiples(const nlohmann::ordered_json& value,
                                                                  std::string_view where,
                                                                  const std::array<int, kGearCount>& kept,
                                                                  std::string& problem);
  // The first gear whose span holds x (edges included); 0 when none does.
  static int GearIndexAt(float x, std::span<const GearSpan> gears);
  // The pointer's x `seconds` after its sweep started from `start`: linear to +kHandleX, then
  // linear to -kHandleX, the loop starting again from `start`.
  static float PointerXAt(double seconds, float start);

  // The gear under the pointer `seconds` into its sweep.
  int GearAt(double seconds) const { return GearIndexAt(PointerXAt(seconds, handleStart), gears); }

  // The gauge of the settlement view's template (its root node as parsed, `file` the name log
  // lines use, "UI/Level/SettleView.json"). What cannot be read is listed in `problems`, one
  // line each naming file and node, and keeps its default: the default multiples, a missing
  // gear that no pointer position lies on, the pointer starting at -kHandleX.
  static SettleGauge FromTemplate(const nlohmann::ordered_json& root, std::string_view file,
                                  std::vector<std::string>& problems);
};
