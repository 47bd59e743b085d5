// In-memory preference store.
#include "engine/prefs/MemoryPreferenceStore.h"

namespace engine {

// The map's transparent comparator lets a string_view be looked up without building a string.
bool MemoryPreferenceStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

std::string MemoryPreferenceStore::GetString(std::string_view key, std::string_view fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::string(fallback);
  // Values are not converted between types: a key holding an int gives the fallback here, just as
  // a string does in GetInt.
  if (auto* s = std::get_if<std::string>(&it->second)) return *s;
  return std::string(fallback);
}

int MemoryPreferenceStore::GetInt(std::string_view key, int fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (auto* i = std::get_if<int>(&it->second)) return *i;
  return fallback;
}

void MemoryPreferenceStore::SetString(std::string_view key, std::string_view value) {
  // Replaces whatever the key held, including a value of the other type.
  values_.insert_or_assign(std::string(key), std::string(value));
}

void MemoryPreferenceStore::SetInt(std::string_view key, int value) {
  values_.insert_or_assign(std::string(key), value);
}

void MemoryPreferenceStore::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  // Deleting an absent key does nothing.
  if (it != values_.end()) values_.erase(it);
}

void MemoryPreferenceStore::DeleteAll() { values_.clear(); }

bool MemoryPreferenceStore::Commit() {
  // The setters have already changed the map, so a commit only counts and cannot fail.
  ++flushes_;
  return true;
}

}  // namespace engine
