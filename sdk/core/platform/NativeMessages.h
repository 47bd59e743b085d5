// The native-to-script message call: a message (object name, operation name, one text) is
// queued and delivered on the main thread in the Input stage of a later frame to the named
// root object's NativeMessageReceiver components. Messages sent while others are delivered
// wait for the next frame, so an answer never runs inside the call that caused it.
// Depends on: engine frame systems, scene and log.
#pragma once

#include "engine/app/FrameSystem.h"

#include <string>
#include <string_view>
#include <vector>

namespace Mox::SDK {

// Implemented by components that take native messages.
class NativeMessageReceiver {
 public:
  virtual ~NativeMessageReceiver() = default;
  // Returns false when the operation name is not one of the receiver's.
  virtual bool OnNativeMessage(std::string_view method, const std::string& text) = 0;
};

class NativeMessages final : public engine::FrameSystem {
 public:
  // The message queue of the running application.
  static NativeMessages& Instance();

  // Queues a message for the root object named `objectName`.
  void Send(std::string objectName, std::string method, std::string text);
  int Pending() const { return static_cast<int>(queue_.size()); }
  // Delivers what was queued before this call (the frame loop does this in its Input stage).
  void Deliver();

  void RunStage(engine::FrameStage stage) override;
  unsigned Stages() const override { return engine::StageBit(engine::FrameStage::Input); }
  std::optional<double> NextDue() const override;

 private:
  struct Message {
    std::string objectName, method, text;
  };
  std::vector<Message> queue_;
};

}  // namespace Mox::SDK
