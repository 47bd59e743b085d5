// Sequence handles: creation and the building calls that need no template.
#include "engine/tween/Sequence.h"

#include "engine/core/Log.h"

namespace engine {

// Without a current manager the handle is empty, and the building calls on it do nothing and still
// chain.
Sequence Sequence::Create() {
  auto* m = TweenManager::Current();
  if (!m) return {};
  return Sequence(m->Make<SequenceCore>());
}

// The cast is unchecked, so a Sequence handle must only be made on a SequenceCore. The pointer
// does not own the core; use it within the call and do not store it.
SequenceCore* Sequence::Core() const {
  auto c = Live();
  return c ? static_cast<SequenceCore*>(c.get()) : nullptr;
}

void Sequence::LogEmptyChild() { Log::Error("Sequence: cannot add an empty or finished tween"); }

Sequence& Sequence::AppendInterval(float seconds) {
  if (SequenceCore* s = Core()) s->AppendInterval(FloatSeconds(seconds));
  return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
  if (SequenceCore* s = Core()) s->PrependInterval(FloatSeconds(seconds));
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
  if (SequenceCore* s = Core()) s->AppendCallback(std::move(callback));
  return *this;
}

// The time counts from the start of the timeline, and a negative one is placed at 0.
Sequence& Sequence::InsertCallback(float atTime, std::function<void()> callback) {
  if (SequenceCore* s = Core()) s->InsertCallback(FloatSeconds(atTime), std::move(callback));
  return *this;
}

}  // namespace engine
