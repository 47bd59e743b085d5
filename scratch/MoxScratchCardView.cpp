// The scratch-card view, its play panel and the play entrance.
#include "scratch/MoxScratchCardView.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/ChildLookup.h"
#include "engine/templates/PropertyReader.h"
#include "engine/templates/Templates.h"
#include "engine/ui/Button.h"
#include "scratch/ScratchCardHost.h"
#include "scratch/ScratchCardManager.h"
#include "sdk/infra/SDKResources.h"
#include "sdk/infra/SDKUIManager.h"

namespace Mox::SDK {

// Looked up on the view's own object at each call. It may be null, so callers must check.
ScratchCardManager* MoxScratchCardView::manager() const { return GetComponent<ScratchCardManager>(); }

void MoxScratchCardView::Awake() {
  uiType = MoxSdkUIType::ScratchCard;
  // The listener holds a handle instead of `this` and resolves it on each click, so a click that
  // arrives after the view is gone does nothing.
  engine::Handle<MoxScratchCardView> self = GetHandleAs<MoxScratchCardView>();
  if (auto* b = engine::RequireComponent<engine::Button>(this, "Top/BtnClose"))
    Listen(b->onClick, [self] {
      if (MoxScratchCardView* v = self.Get()) v->OnClickClose();
    });
}

void MoxScratchCardView::OnEnable() {
  if (ScratchCardManager* m = manager()) m->StartGame();
}

void MoxScratchCardView::OnClickClose() { SDKUIManager::Instance().Close(MoxSdkUIType::ScratchCard); }

// ---------------------------------------------------------------------------------------------
// Play panel
// ---------------------------------------------------------------------------------------------

void MoxScratchCardGamePlay::ReadProperties(engine::PropertyReader& props) { props.Read("playCallback", playCallback); }

// An empty callback is a valid setting and does nothing. A name the host cannot run is only
// logged, so the caller carries on.
void MoxScratchCardGamePlay::Run() {
  if (playCallback.empty()) return;
  if (!ScratchCardHost::Get().RunAction(playCallback))
    engine::Log::Errorf("MoxScratchCardGamePlay: the game has no action '{}'", playCallback);
}

void MoxScratchCardPlayPanel::ReadProperties(engine::PropertyReader& props) { props.Read("buttonPath", buttonPath); }

void MoxScratchCardPlayPanel::Awake() {
  SDKResources* resources = SDKResources::Instance();
  // Without SDK resources an empty object takes their place, so the lookups below find nothing and
  // no entrance is created.
  const auto& extend = resources ? resources->scratchCardExtend : nlohmann::ordered_json::object();
  // `extend` is const, and indexing a const JSON object with a missing key is undefined, so each
  // contains() test must come before its access.
  if (extend.is_object() && extend.contains("gamePlayEnter") && extend["gamePlayEnter"].is_string()) {
    if (engine::SceneObject* node =
            engine::Templates::Instantiate(extend["gamePlayEnter"].get<std::string>(), Owner())) {
      node->Transform().anchoredPosition = {0, 0};
      // The scale applies only when its first two elements are numbers, as in [0.8, 0.8];
      // otherwise the template keeps its own.
      if (extend.contains("scale") && extend["scale"].is_array() && extend["scale"].size() >= 2 &&
          extend["scale"][0].is_number() && extend["scale"][1].is_number())
        node->Transform().scale = {extend["scale"][0].get<float>(), extend["scale"][1].get<float>()};
      playNode_ = node->GetHandle();
    }
  }
  engine::Handle<MoxScratchCardPlayPanel> self = GetHandleAs<MoxScratchCardPlayPanel>();
  // The button is searched for inside the created entrance, or under the panel's own object when
  // there is none.
  engine::SceneObject* holder = playNode_.Get() ? playNode_.Get() : Owner();
  if (engine::SceneObject* button = holder->Find(buttonPath))
    if (auto* b = button->GetComponent<engine::Button>())
      Listen(b->onClick, [self] {
        if (MoxScratchCardPlayPanel* p = self.Get()) p->OnClickPlay();
      });
}

// The action runs before the view is closed. With no entrance, or one without a
// MoxScratchCardGamePlay, the button just closes the view.
void MoxScratchCardPlayPanel::OnClickPlay() {
  if (engine::SceneObject* node = playNode_.Get())
    if (auto* play = node->GetComponent<MoxScratchCardGamePlay>()) play->Run();
  SDKUIManager::Instance().Close(MoxSdkUIType::ScratchCard);
}

}  // namespace Mox::SDK
