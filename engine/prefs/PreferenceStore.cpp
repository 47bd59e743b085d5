// Flushes held by open transactions, and the process's current-store holder.
#include "engine/prefs/PreferenceStore.h"

#include "engine/prefs/DeferredRecords.h"
#include "engine/prefs/MemoryPreferenceStore.h"

namespace engine {

bool PreferenceStore::Flush() {
  if (depth_ > 0) {
    held_ = true;
    return true;
  }
  return Commit();
}

bool PreferenceStore::EndTransaction(bool commit) {
  if (depth_ == 0) return true;  // an end without a start: nothing to close
  if (--depth_ > 0 || !held_) return true;
  held_ = false;
  return commit ? Commit() : false;
}

// ---------------------------------------------------------------------------------------------
// Preferences
// ---------------------------------------------------------------------------------------------
namespace {
std::unique_ptr<PreferenceStore>& Slot() {
  static std::unique_ptr<PreferenceStore> store = std::make_unique<MemoryPreferenceStore>();
  return store;
}
}  // namespace

PreferenceStore& Preferences::Store() { return *Slot(); }

PreferenceStore& Preferences::Current() {
  if (DeferredRecords::HasPending()) DeferredRecords::WritePending();
  return *Slot();
}

std::unique_ptr<PreferenceStore> Preferences::Install(std::unique_ptr<PreferenceStore> store) {
  // What is held back belongs to the store it was written for.
  if (DeferredRecords::HasPending()) DeferredRecords::WritePending();
  if (!store) store = std::make_unique<MemoryPreferenceStore>();
  std::swap(Slot(), store);
  return store;
}

}  // namespace engine
