// Whole-record writes held back until something could see them. A model that writes its whole
// record on every change asks Defer() first: while a DeferredRecords scope is open on this
// thread, the model is only noted (once, however often it changes) and its record is written
// later, when the store is read or written through Preferences, when another store is
// installed, when the model goes (Settle), or when the outermost scope ends. So every reader
// sees exactly what it would have seen, and a run of changes costs one serialisation instead
// of one per change (a few dozen models can wait at once; one more writes at once). Outside a
// scope Defer() returns false and the model writes at once, as the game always does (one
// commit per player action); the simulator, which plays thousands of actions of a throw-away
// player, opens one scope per player.
//
//   void Model::Save() {
//     if (engine::DeferredRecords::Defer(this, [](void* m) { static_cast<Model*>(m)->Write(); })) return;
//     Write();
//   }
//   Model::~Model() { engine::DeferredRecords::Settle(this); }
#pragma once

namespace engine {

class DeferredRecords {
 public:
  DeferredRecords();
  // The outermost scope writes what is pending (each writer flushes, as it would have).
  ~DeferredRecords();
  DeferredRecords(const DeferredRecords&) = delete;
  DeferredRecords& operator=(const DeferredRecords&) = delete;

  using Writer = void (*)(void* owner);
  // True when a scope is open: `owner`'s record is written by `write(owner)` later (a second
  // call for the same owner before then changes nothing). False: write it now.
  static bool Defer(void* owner, Writer write);
  // Writes `owner`'s pending record now, if it has one (a model about to go calls it).
  static void Settle(void* owner);
  // Writes every pending record, in the order they were first deferred.
  static void WritePending();
  static bool HasPending();
};

}  // namespace engine
