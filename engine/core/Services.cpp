// The owner of one game's services: making, destroying (the last made first) and the current
// owner of each thread.
#include "engine/core/Services.h"

#include "engine/core/Log.h"

#include <cstdlib>

namespace engine {

namespace {
thread_local Services* t_current = nullptr;
}  // namespace

Services::Services() : previous_(t_current) { t_current = this; }

Services::~Services() {
  // One at a time from the back: a destructor that asks for a service still finds those made
  // before it (and one it makes anew is destroyed in turn).
  while (!made_.empty()) {
    Made last = std::move(made_.back());
    made_.pop_back();
    if (last.id < owned_.size() && last.object) owned_[last.id] = nullptr;
    last.object.reset();
  }
  if (t_current == this) t_current = previous_;
}

Services& Services::Current() {
  if (!t_current) {
    Log::Error("services: asked for a service with no owner; the program makes an engine::Services first");
    Log::Flush();
    std::abort();
  }
  return *t_current;
}

Services* Services::FindCurrent() { return t_current; }

void*& Services::Slot(std::vector<void*>& slots, size_t id) {
  if (slots.size() <= id) slots.resize(id + 1, nullptr);
  return slots[id];
}

Services::Made* Services::EntryOf(size_t id) {
  for (Made& made : made_)
    if (made.id == id) return &made;
  return nullptr;
}

void Services::Keep(size_t id, void* raw, std::shared_ptr<void> object) {
  if (Made* place = EntryOf(id))
    place->object = std::move(object);  // its declared place, or the one it had before a drop
  else
    made_.push_back(Made{id, std::move(object)});
  Slot(owned_, id) = raw;
}

void Services::DeclareId(size_t id) {
  if (!EntryOf(id)) made_.push_back(Made{id, nullptr});
}

void Services::DropId(size_t id) {
  if (id >= owned_.size() || !owned_[id]) return;
  owned_[id] = nullptr;
  if (Made* place = EntryOf(id)) {
    std::shared_ptr<void> gone = std::move(place->object);
    place->object = nullptr;
    gone.reset();
  }
}

}  // namespace engine
