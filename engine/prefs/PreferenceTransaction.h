// One player action's writes to the preference store, made durable together: every Flush()
// between the scope's start and its end lands in one commit at its end; a scope opened inside
// another joins the outer one, which commits.
//
//   void ShopItem::Buy() {
//     engine::PreferenceTransaction txn;   // the price and the goods: both or neither
//     user.SetCoin(user.coin() - price);
//     user.SetTicket(user.ticket() + amount);
//   }
//
// How a scope ends: a scope left normally - also by an early return - commits what was
// written inside it. The models keep their records in memory and write them whole, so what
// the program holds once the action returns is what storage must hold; an action therefore
// makes its checks and refusals before its first write. A scope left by an exception commits
// nothing: the writes stay pending (reads see them) and reach storage only with a later flush,
// if the program carries on at all. Failed commits keep their writes pending the same way, so
// an action's records are never durable in part. Depends on the preference store only.
#pragma once

#include "engine/prefs/PreferenceStore.h"

#include <exception>

namespace engine {

class PreferenceTransaction {
 public:
  // A transaction on the process's current store.
  PreferenceTransaction() : PreferenceTransaction(Preferences::Store()) {}
  explicit PreferenceTransaction(PreferenceStore& store) : store_(&store), exceptions_(std::uncaught_exceptions()) {
    store_->BeginTransaction();
  }
  ~PreferenceTransaction() { store_->EndTransaction(std::uncaught_exceptions() <= exceptions_); }
  PreferenceTransaction(const PreferenceTransaction&) = delete;
  PreferenceTransaction& operator=(const PreferenceTransaction&) = delete;

 private:
  PreferenceStore* store_;
  int exceptions_;
};

}  // namespace engine
