// The settings model: the player's comfort choices, kept across runs. The record SettingsData
// is stored as JSON under the key "SettingsModel" and read through the checked record path: a
// value of the wrong kind or out of its range takes its default and the stored text is kept
// under a backup key. Every setter stores the record at once. The music and sound switches are
// the sound facade's and the language choice the language manager's; they are not here.
// Depends on the framework's model registry.
#pragma once

#include "framework/registry/BaseModel.h"

enum class TextSizeChoice : int { Normal = 0, Large = 1 };

// The persisted record, with the values of a new player.
struct SettingsData : Mox::ModelData {
  int textSize = static_cast<int>(TextSizeChoice::Normal);
  bool reducedMotion = false;
  // Drawn cells waiting for a tap wear a dashed ring and marked cells a tick: the states
  // differ by shape, not by colour alone.
  bool clearMarks = true;

  template <class R, class V>
  static void Fields(R& r, V& v) {
    v("textSize", r.textSize);
    v("reducedMotion", r.reducedMotion);
    v("clearMarks", r.clearMarks);
  }

  void CheckRanges(Mox::JsonReadIssues& issues) {
    Mox::KeepInRange(textSize, static_cast<int>(TextSizeChoice::Normal), static_cast<int>(TextSizeChoice::Large),
                     static_cast<int>(TextSizeChoice::Normal), "textSize", issues);
  }
};

class SettingsModel : public Mox::BaseModel<SettingsData> {
 public:
  static constexpr const char* kKey = "SettingsModel";

  SettingsModel() : BaseModel(Mox::ModelAttribute(kKey)) {}

  // The stored record read as the model reads it (a value that fails takes its default),
  // without writing anything: for the launch, before the controllers are made.
  static SettingsData Peek();

  TextSizeChoice textSize() const { return static_cast<TextSizeChoice>(data->textSize); }
  void setTextSize(TextSizeChoice value);
  bool reducedMotion() const { return data->reducedMotion; }
  void setReducedMotion(bool value);
  bool clearMarks() const { return data->clearMarks; }
  void setClearMarks(bool value);
};
