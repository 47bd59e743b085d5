// View sort orders in opening order.
#include "framework/ui/LayerManager.h"

#include "framework/ui/BaseUI.h"

namespace Mox {

void LayerManager::AssignLayer(BaseUI* view) {
  if (!view) return;
  uiPool_.push_back(view->GetHandleAs<BaseUI>());
  // The size already includes this view, so the third one gets 15.
  view->setViewLayer(LayerInterval * static_cast<int>(uiPool_.size()));
}

void LayerManager::UIClose(BaseUI* view) {
  for (size_t i = 0; i < uiPool_.size(); ++i) {
    if (!uiPool_[i].Is(view)) continue;
    uiPool_.erase(uiPool_.begin() + static_cast<std::ptrdiff_t>(i));
    // After the erase, index i holds the next view above. Closing the view at 10 among 5, 10 and
    // 15 brings 15 down to 10.
    for (size_t j = i; j < uiPool_.size(); ++j)
      if (BaseUI* above = uiPool_[j].Get()) above->setViewLayer(above->viewLayer() - LayerInterval);
    return;
  }
}

}  // namespace Mox
