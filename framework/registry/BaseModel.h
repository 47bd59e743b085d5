// Models: one persisted record each, stored as JSON text in the preference store under the
// model's own key. A concrete model names its key with a ModelAttribute and is made through
// CreateModel<M>(), which loads (or creates and saves) the record, then runs the model's
// OnInit hook. Depends on the engine's record reader and preference store.
//
//   struct LevelData : Mox::ModelData { int pass = 0; template <class R, class V> static void Fields(...); };
//   class LevelModel : public Mox::BaseModel<LevelData> {
//    public:
//     LevelModel() : BaseModel(Mox::ModelAttribute("LevelModel")) {}
//   };
//   auto model = Mox::CreateModel<LevelModel>();
#pragma once

#include "engine/core/RecordReader.h"
#include "engine/prefs/DeferredRecords.h"
#include "framework/registry/JsonRecord.h"

#include <concepts>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Mox {

// Base of every persisted record. Each record type has a public parameterless constructor that
// sets its defaults, and lists its fields (see JsonRecord.h).
struct ModelData {};

// Names the preference-store key of a model class; a model made without a key is not persisted.
class ModelAttribute {
 public:
  ModelAttribute() = default;
  explicit ModelAttribute(std::string key) : _dataKey(std::move(key)) {}
  // The key, or none.
  const std::optional<std::string>& DataKet() const { return _dataKey; }

 private:
  std::optional<std::string> _dataKey;
};

// The part of every model that does not depend on its record type.
class ModelBase {
 public:
  virtual ~ModelBase() = default;
  ModelBase(const ModelBase&) = delete;
  ModelBase& operator=(const ModelBase&) = delete;

  // The preference-store key, or none for a model that is not persisted.
  const std::optional<std::string>& dataKey() const { return dataKey_; }

 protected:
  explicit ModelBase(const ModelAttribute& attribute);
  // Runs once, when the model has been made and its record loaded (before the owning
  // controller has finished its own construction).
  virtual void OnInit() {}

  // ---- storage helpers shared by every record type ------------------------------------------
  // The stored JSON object under the key, or none when nothing is stored. A stored text that is
  // not a JSON object is kept under a backup key (logged) and reads as none.
  std::optional<Json> ReadStored(bool& damaged) const;
  // Keeps the stored text under a backup key and logs what could not be read.
  void KeepDamaged(std::string_view reason) const;
  // Writes the text under the key and flushes the store.
  void WriteStored(const Json& json) const;

 private:
  template <class M>
  friend std::unique_ptr<M> CreateModel();
  std::optional<std::string> dataKey_;
};

template <class T>
concept ModelRecord = std::derived_from<T, ModelData> && std::default_initializable<T> && JsonRecordType<T>;

// A record that checks its stored values when read: CheckRanges(issues) puts each value that is
// out of its range back to its default and names it in `issues`.
template <class T>
concept RangeCheckedRecord = requires(T& record, JsonReadIssues& issues) {
  record.CheckRanges(issues);
};

// For CheckRanges: `value` back to `fallback` (named in `issues`) unless it lies in [lo, hi].
template <class V>
void KeepInRange(V& value, V lo, V hi, V fallback, const char* name, JsonReadIssues& issues) {
  if (value >= lo && value <= hi) return;  // false for a NaN, too
  issues.push_back(std::string(name) + " out of range");
  value = fallback;
}

template <ModelRecord T>
class BaseModel : public ModelBase {
 public:
  // The record; none for a model without a key.
  std::optional<T> data;

  ~BaseModel() override { engine::DeferredRecords::Settle(this); }

  // Writes the record under the key and flushes the store at once (held back while a
  // DeferredRecords scope is open). Does nothing for a model without a key.
  void Save() {
    if (!dataKey() || dataKey()->empty() || !data) return;
    if (engine::DeferredRecords::Defer(this, [](void* model) { static_cast<BaseModel*>(model)->Write(); })) return;
    Write();
  }

 protected:
  // Loads the record stored under the attribute's key, or makes a new one with its defaults and
  // saves it at once (so the key exists from the first run on). A stored text that can't be read
  // back, or whose values a range-checked record refuses, is kept under a backup key; the fields
  // it could not give keep their defaults.
  explicit BaseModel(const ModelAttribute& attribute) : ModelBase(attribute) {
    if (!dataKey()) return;
    bool damaged = false;
    std::optional<Json> stored = ReadStored(damaged);
    T record{};
    if (stored) {
      // Stored records are read leniently: what cannot be read keeps its default.
      engine::RecordReader reader(engine::Leniency::Lenient, engine::JsonValueRules::Record());
      reader.Fields(*stored, record);
      const JsonReadIssues& issues = reader.problems();
      JsonReadIssues outOfRange;
      if constexpr (RangeCheckedRecord<T>) record.CheckRanges(outOfRange);
      if (!issues.empty() || !outOfRange.empty()) {
        auto list = [](const JsonReadIssues& fields) {
          std::string text;
          for (const auto& f : fields) text += (text.empty() ? "" : ", ") + f;
          return text;
        };
        std::string reason;
        if (!issues.empty()) reason = "members of the wrong type: " + list(issues);
        if (!outOfRange.empty()) reason += (reason.empty() ? "" : "; ") + list(outOfRange);
        KeepDamaged(reason);
        damaged = true;
      }
    }
    data = std::move(record);
    if (!stored || damaged) Save();
  }

 private:
  void Write() const {
    if (data) WriteStored(ToJson(*data));
  }
};

// Makes a model, loads its record and runs its OnInit hook.
template <class M>
std::unique_ptr<M> CreateModel() {
  static_assert(std::derived_from<M, ModelBase>, "CreateModel needs a model type");
  auto model = std::make_unique<M>();
  static_cast<ModelBase&>(*model).OnInit();
  return model;
}

}  // namespace Mox
