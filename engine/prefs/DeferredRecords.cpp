// The pending record writes of this thread's open DeferredRecords scopes.
#include "engine/prefs/DeferredRecords.h"

#include <algorithm>
#include <cstddef>
#include <type_traits>

namespace engine {

namespace {

struct Pending {
  void* owner;
  DeferredRecords::Writer write;
};

// Nothing to destroy: models that go at the program's end (after this thread's storage) may
// still look here. A record beyond the last place is written at once.
struct State {
  static constexpr size_t kPlaces = 32;
  int depth = 0;
  size_t count = 0;
  Pending pending[kPlaces];
};
static_assert(std::is_trivially_destructible_v<State>);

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
  for (size_t i = 0; i < state.count; ++i)
    if (state.pending[i].owner == owner) return true;
  if (state.count == State::kPlaces) return false;
  state.pending[state.count++] = {owner, write};
  return true;
}

void DeferredRecords::Settle(void* owner) {
  State& state = Current();
  for (size_t i = 0; i < state.count; ++i)
    if (state.pending[i].owner == owner) {
      const Pending p = state.pending[i];
      std::copy(state.pending + i + 1, state.pending + state.count, state.pending + i);
      --state.count;
      p.write(p.owner);
      return;
    }
}

void DeferredRecords::WritePending() {
  State& state = Current();
  // A writer writes through the store, which asks for the pending writes again: take the list
  // first, so that each record is written once.
  while (state.count > 0) {
    Pending now[State::kPlaces];
    const size_t n = state.count;
    std::copy(state.pending, state.pending + n, now);
    state.count = 0;
    for (size_t i = 0; i < n; ++i) now[i].write(now[i].owner);
  }
}

bool DeferredRecords::HasPending() { return Current().count > 0; }

}  // namespace engine
