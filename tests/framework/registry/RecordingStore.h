// A preference store for tests that remembers every write and flush in order, installed as the
// process's store for the lifetime of the object.
#pragma once

#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/PreferenceStore.h"

#include <memory>
#include <string>
#include <vector>

namespace test {

class RecordingStore final : public engine::PreferenceStore {
 public:
  // Writes as "key=value" and commits as "flush" (a flush outside a transaction, or the end of
  // an outermost transaction that held flushes), in the order they happened.
  std::vector<std::string> log;

  bool HasKey(std::string_view key) const override { return inner_.HasKey(key); }
  std::string GetString(std::string_view key, std::string_view fallback = {}) const override {
    return inner_.GetString(key, fallback);
  }
  int GetInt(std::string_view key, int fallback = 0) const override { return inner_.GetInt(key, fallback); }
  void SetString(std::string_view key, std::string_view value) override {
    log.push_back(std::string(key) + "=" + std::string(value));
    inner_.SetString(key, value);
  }
  void SetInt(std::string_view key, int value) override {
    log.push_back(std::string(key) + "=" + std::to_string(value));
    inner_.SetInt(key, value);
  }
  void DeleteKey(std::string_view key) override { inner_.DeleteKey(key); }
  void DeleteAll() override { inner_.DeleteAll(); }
  // Keys written, in order (flushes left out).
  std::vector<std::string> WrittenKeys() const {
    std::vector<std::string> keys;
    for (const auto& entry : log)
      if (entry != "flush") keys.push_back(entry.substr(0, entry.find('=')));
    return keys;
  }

 protected:
  bool Commit() override {
    log.push_back("flush");
    return inner_.Flush();
  }

 private:
  engine::MemoryPreferenceStore inner_;
};

// Installs a RecordingStore for a scope and puts the previous store back afterwards.
class ScopedRecordingStore {
 public:
  ScopedRecordingStore() {
    auto store = std::make_unique<RecordingStore>();
    store_ = store.get();
    previous_ = engine::Preferences::Install(std::move(store));
  }
  ~ScopedRecordingStore() { engine::Preferences::Install(std::move(previous_)); }
  RecordingStore& operator*() const { return *store_; }
  RecordingStore* operator->() const { return store_; }

 private:
  RecordingStore* store_ = nullptr;
  std::unique_ptr<engine::PreferenceStore> previous_;
};

}  // namespace test
