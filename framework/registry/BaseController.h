// Controllers: the logic of one game feature each, created once by the registry (Ctrls).
// ModelController<M> is the usual base: it creates its model M in its constructor and exposes
// it read-only as model(). Depends on BaseModel.
#pragma once

#include "framework/registry/BaseModel.h"

#include <memory>

namespace Mox {

class BaseController {
 public:
  virtual ~BaseController() = default;
  BaseController(const BaseController&) = delete;
  BaseController& operator=(const BaseController&) = delete;

 protected:
  BaseController() = default;
  // Runs once per controller when the registry has created all of them, in registry order.
  virtual void OnInit() {}

 private:
  friend class Ctrls;
};

// A controller that owns one model, made (and its record loaded) while the controller is made.
template <class M>
class ModelController : public BaseController {
 public:
  M& model() const { return *model_; }

 protected:
  ModelController() : model_(CreateModel<M>()) {}

 private:
  std::unique_ptr<M> model_;
};

}  // namespace Mox
