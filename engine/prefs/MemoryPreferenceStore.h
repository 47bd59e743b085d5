// An in-memory preference store for tests and for runs that keep nothing.
#pragma once

#include "engine/prefs/PreferenceStore.h"

#include <map>
#include <string>
#include <utility>
#include <variant>

namespace engine {

class MemoryPreferenceStore final : public PreferenceStore {
 public:
  using Value = std::variant<std::string, int>;
  using Values = std::map<std::string, Value, std::less<>>;

  MemoryPreferenceStore() = default;
  // A store holding these values (a copy of another store, as a test restarts from it).
  explicit MemoryPreferenceStore(Values values) : values_(std::move(values)) {}

  bool HasKey(std::string_view key) const override;
  std::string GetString(std::string_view key, std::string_view fallback = {}) const override;
  int GetInt(std::string_view key, int fallback = 0) const override;
  void SetString(std::string_view key, std::string_view value) override;
  void SetInt(std::string_view key, int value) override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;
  // Commits made (flushes outside transactions, and each outermost transaction that held one).
  int FlushCount() const { return flushes_; }
  // Every value by key.
  const Values& AllValues() const { return values_; }

 protected:
  bool Commit() override;

 private:
  Values values_;
  int flushes_ = 0;
};

}  // namespace engine
