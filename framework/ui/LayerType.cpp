// Names of the view manager's layers.
#include "framework/ui/LayerType.h"

namespace Mox {

std::string_view LayerName(LayerType type) {
  switch (type) {
    case LayerType::MainUI: return "MainUI";
    case LayerType::ViewLayer: return "ViewLayer";
    case LayerType::ViewEffect: return "ViewEffect";
    case LayerType::RequestLayer: return "RequestLayer";
    case LayerType::ToastLayer: return "ToastLayer";
  }
  return {};
}

}  // namespace Mox
