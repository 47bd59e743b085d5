// The pending record writes of this thread's open DeferredRecords scopes.
#include "engine/prefs/DeferredRecords.h"


#include <algorithm>
#include <utility>
#include <vector>

namespace engine {

namespace {

struct Pending {
  void* owner;
  DeferredRecords::Writer write;
};

struct State {
  int depth = 0;
  std::vector<Pending> pending;
};

State& Current() {
  thread_local State state;
  return state;
}

}  // namespace

DeferredRecords::DeferredRecords() { ++Current().depth; }

DeferredRecords::~DeferredRecords() {
  State& state = Current();
  if (state.depth == 1) WritePending();
  --state.depth;
}

bool DeferredRecords::Defer(void* owner, Writer write) {
  State& state = Current();
  if (state.depth == 0) return false;
  for (const Pending& p : state.pending)
    if (p.owner == owner) return true;
  state.pending.push_back({owner, write});
  return true;
}

void DeferredRecords::Settle(void* owner) {
  State& state = Current();
  const auto it =
      std::find_if(state.pending.begin(), state.pending.end(), [owner](const Pending& p) { return p.owner == owner; });
  if (it == state.pending.end()) return;
  const Pending p = *it;
  state.pending.erase(it);
  p.write(p.owner);
}

void DeferredRecords::WritePending() {
  State& state = Current();
  // A writer writes through the store, which asks for the pending writes again: take the list
  // first, so that each record is written once.
  while (!state.pending.empty()) {
    std::vector<Pending> now;
    now.swap(state.pending);
    for (const Pending& p : now) p.write(p.owner);
  }
}

bool DeferredRecords::HasPending() { return !Current().pending.empty(); }

}  // namespace engine
