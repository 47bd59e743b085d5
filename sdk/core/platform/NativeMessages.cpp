// Queued delivery of native messages to scene objects.
#include "sdk/core/platform/NativeMessages.h"

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace Mox::SDK {

NativeMessages& NativeMessages::Instance() { return engine::FrameService<NativeMessages>(); }

void NativeMessages::Send(std::string objectName, std::string method, std::string text) {
  queue_.push_back({std::move(objectName), std::move(method), std::move(text)});
}

void NativeMessages::Deliver() {
  std::vector<Message> batch;
  // Emptying queue_ before any receiver runs keeps this loop's iterators valid when a receiver
  // calls Send.
  batch.swap(queue_);
  for (const Message& m : batch) {
    engine::SceneObject* target = engine::SceneObject::FindPath(m.objectName);
    if (!target) {
      engine::Log::Warningf("NativeMessages: no object '{}' for {}; message dropped", m.objectName, m.method);
      continue;
    }
    bool taken = false;
    for (NativeMessageReceiver* r : target->GetComponents<NativeMessageReceiver>()) {
      auto* c = dynamic_cast<engine::Component*>(r);
      if (c && !c->IsActiveAndEnabled()) continue;
      // The call stands left of || so that later receivers still get the message after one has
      // taken it.
      taken = r->OnNativeMessage(m.method, m.text) || taken;
    }
    if (!taken)
      engine::Log::Warningf("NativeMessages: '{}' has no operation {}; message dropped", m.objectName, m.method);
  }
}

void NativeMessages::RunStage(engine::FrameStage stage) {
  if (stage == engine::FrameStage::Input) Deliver();
}

std::optional<double> NativeMessages::NextDue() const {
  if (queue_.empty()) return std::nullopt;
  return 0.0;
}

}  // namespace Mox::SDK
