// The SDK view "ScratchCard" and its play panel. The view starts the scratch game each time
// it is shown (ScratchCardManager.StartGame). The play panel, shown when no card is held,
// holds the play-entrance template of the SDK resources (scratchCardExtend.gamePlayEnter);
// its button runs the entrance's action (MoxScratchCardGamePlay) and closes the view.
// Depends on SDKUIView, SDKUIManager, SDKResources, ScratchCardManager, ScratchCardHost and
// the engine templates and button.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "sdk/infra/SDKUIView.h"

#include <string>

namespace Mox::SDK {

class ScratchCardManager;

class MoxScratchCardView : public SDKUIView {
 public:
  ScratchCardManager* manager() const;
  // Bound to the view's close button.
  void OnClickClose();

 protected:
  void Awake() override;
  void OnEnable() override;
};

// On the play-entrance template: what its button does (a game action, "PlayBingo").
class MoxScratchCardGamePlay : public engine::Component {
 public:
  std::string playCallback;
  void Run();
  void ReadProperties(engine::PropertyReader& props) override;
};

class MoxScratchCardPlayPanel : public engine::Component {
 public:
  std::string buttonPath = "BtnPlay";
  engine::SceneObject* playNode() const { return playNode_.Get(); }
  // Bound to the play button: the entrance's action, then the view closes.
  void OnClickPlay();
  void ReadProperties(engine::PropertyReader& props) override;

 protected:
  void Awake() override;

 private:
  engine::Handle<engine::SceneObject> playNode_;
};

}  // namespace Mox::SDK
