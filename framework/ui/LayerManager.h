// The sort orders of open views: each view opened gets an order 5 above the one before
// (5, 10, 15, ...), and when one closes, the views above it move down by 5, so the orders stay
// contiguous in opening order. Depends on BaseUI and engine handles.
#pragma once

#include "engine/scene/Handle.h"

#include <vector>

namespace Mox {

class BaseUI;

class LayerManager {
 public:
  static constexpr int LayerInterval = 5;

  // Puts the view on top: order = 5 × the number of open views, itself included.
  void AssignLayer(BaseUI* view);
  // Takes the view out and lowers every view above it by 5; unknown views are ignored.
  void UIClose(BaseUI* view);

  // Open views in opening order (last = top).
  const std::vector<engine::Handle<BaseUI>>& uiPool() const { return uiPool_; }
  void Clear() { uiPool_.clear(); }

 private:
  std::vector<engine::Handle<BaseUI>> uiPool_;
};

}  // namespace Mox
