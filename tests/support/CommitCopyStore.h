// A preference store for kill tests: an in-memory store that keeps a copy of all its values at
// every commit, so that a test can start a fresh game from any moment a kill could have left
// on storage (the state of the last commit). Installed as the process's store for the lifetime
// of the object, starting from the values of the store it replaces (when that is in memory).
#pragma once

#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/PreferenceStore.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace testsupport {

class CommitCopyStore final : public engine::PreferenceStore {
 public:
  using Values = engine::MemoryPreferenceStore::Values;

  explicit CommitCopyStore(Values initial = {}) : live_(std::move(initial)) {}

  bool HasKey(std::string_view key) const override { return live_.HasKey(key); }
  std::string GetString(std::string_view key, std::string_view fallback = {}) const override {
    return live_.GetString(key, fallback);
  }
  int GetInt(std::string_view key, int fallback = 0) const override { return live_.GetInt(key, fallback); }
  void SetString(std::string_view key, std::string_view value) override { live_.SetString(key, value); }
  void SetInt(std::string_view key, int value) override { live_.SetInt(key, value); }
  void DeleteKey(std::string_view key) override { live_.DeleteKey(key); }
  void DeleteAll() override { live_.DeleteAll(); }

  // The values at each commit, oldest first.
  const std::vector<Values>& Commits() const { return commits_; }
  // What storage would hold now: the last commit, or the starting values.
  const Values& Durable() const { return commits_.empty() ? initial_ : commits_.back(); }
  // Every value as reads see it (including writes not committed yet).
  const Values& Live() const { return live_.AllValues(); }

 protected:
  bool Commit() override {
    commits_.push_back(live_.AllValues());
    return true;
  }

 private:
  engine::MemoryPreferenceStore live_;
  Values initial_ = live_.AllValues();
  std::vector<Values> commits_;
};

// Installs a CommitCopyStore holding the current store's values for a scope, and puts the
// previous store back afterwards.
class ScopedCommitCopyStore {
 public:
  ScopedCommitCopyStore() {
    CommitCopyStore::Values initial;
    if (auto* memory = dynamic_cast<engine::MemoryPreferenceStore*>(&engine::Preferences::Store()))
      initial = memory->AllValues();
    auto store = std::make_unique<CommitCopyStore>(std::move(initial));
    store_ = store.get();
    previous_ = engine::Preferences::Install(std::move(store));
  }
  ~ScopedCommitCopyStore() { engine::Preferences::Install(std::move(previous_)); }
  ScopedCommitCopyStore(const ScopedCommitCopyStore&) = delete;
  ScopedCommitCopyStore& operator=(const ScopedCommitCopyStore&) = delete;
  CommitCopyStore& operator*() const { return *store_; }
  CommitCopyStore* operator->() const { return store_; }

 private:
  CommitCopyStore* store_ = nullptr;
  std::unique_ptr<engine::PreferenceStore> previous_;
};

}  // namespace testsupport
