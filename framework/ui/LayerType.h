// The five stacked canvases of the game's screen. Each layer is a canvas named after its
// value's name, sorted at value × 2000, so that everything on a higher layer draws (and takes
// taps) above everything on a lower one. Depends on the standard library only.
#pragma once

#include <array>
#include <string_view>

namespace Mox {

enum class LayerType : int {
  MainUI = 0,        // not used by the game's code
  ViewLayer = 1,     // every view, and the mask behind modal views
  ViewEffect = 2,    // reward flights
  RequestLayer = 3,  // not used by the game's code
  ToastLayer = 4,    // floating text toasts
};

// Every layer in value order (the order the view manager builds them in).
inline constexpr std::array<LayerType, 5> kAllLayers{LayerType::MainUI, LayerType::ViewLayer, LayerType::ViewEffect,
                                                     LayerType::RequestLayer, LayerType::ToastLayer};

// Sort-order distance between two layers' canvases.
inline constexpr int kLayerSortStep = 2000;

// The value's name ("ViewLayer"): the name of the layer's scene object.
std::string_view LayerName(LayerType type);
// The sort order of the layer's canvas (value × 2000).
constexpr int LayerSortOrder(LayerType type) { return static_cast<int>(type) * kLayerSortStep; }

}  // namespace Mox
