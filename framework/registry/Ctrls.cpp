// The controller registry's state and its creation order.
#include "framework/registry/Ctrls.h"

#include "engine/core/Log.h"
#include "engine/core/Services.h"

#include <algorithm>

namespace Mox {

namespace {

// Keeps two lists for the current game: registrations, which say how to make a controller, and
// entries, which own the controllers made. InitCtrl() turns the first list into the second, and
// lookups by type or index then read the second. Registrations must therefore come before
// InitCtrl(), and the two flags mark when that moment has passed. Reset() empties both lists and
// lowers the flags, so the cycle can start again.
struct Registration {
  std::type_index type;
  std::string name;
  std::function<std::unique_ptr<BaseController>()> make;  // empty: not a controller
};

struct Entry {
  std::type_index type;
  std::string name;
  std::unique_ptr<BaseController> ctrl;
};

struct Registry {
  std::vector<Registration> registrations;
  std::vector<Entry> ctrls;  // insertion-ordered
  bool initialised = false;
  bool initialising = false;
};

// The current game's controllers.
Registry& State() { return engine::Current<Registry>(); }

}  // namespace

void Ctrls::AddRegistration(std::type_index type, std::string name,
                            std::function<std::unique_ptr<BaseController>()> make) {
  Registry& r = State();
  auto same = [&](const Registration& e) { return e.type == type; };
  if (std::any_of(r.registrations.begin(), r.registrations.end(), same)) {
    engine::Log::Warningf("Ctrls: {} is already registered", name);
    return;
  }
  // A late type is still stored after the warning, so IsRegistered() answers true for it while
  // Find() returns null.
  if (r.initialised || r.initialising) {
    engine::Log::Warningf("Ctrls: {} registered after InitCtrl(); it is not created", name);
  }
  r.registrations.push_back({type, std::move(name), std::move(make)});
}

void Ctrls::InitCtrl() {
  Registry& r = State();
  if (r.initialised || r.initialising) {
    engine::Log::Warning("Ctrls: InitCtrl() runs once; the controllers already exist");
    return;
  }
  r.initialising = true;
  // Creation: each controller makes (and loads) its model in its constructor.
  const std::vector<Registration> order = r.registrations;
  // The loop walks a copy, because a controller's constructor may register another type and so
  // make the original vector reallocate.
  for (const Registration& reg : order) {
    if (!reg.make) {
      engine::Log::Warning("未继承 BaseController: " + reg.name);
      continue;
    }
    std::unique_ptr<BaseController> ctrl = reg.make();
    // The entry is added once the constructor has returned, so a constructor can find the
    // controllers made before it but not itself.
    r.ctrls.push_back({reg.type, reg.name, std::move(ctrl)});
  }
  r.initialised = true;
  r.initialising = false;
  // Initialisation, once all controllers exist, in the order they were added.
  for (size_t i = 0; i < r.ctrls.size(); ++i) r.ctrls[i].ctrl->OnInit();
}

BaseController* Ctrls::Find(std::type_index type) {
  for (Entry& e : State().ctrls)
    if (e.type == type) return e.ctrl.get();
  return nullptr;
}

bool Ctrls::IsRegistered(std::type_index type) {
  const auto& regs = State().registrations;
  return std::any_of(regs.begin(), regs.end(), [&](const Registration& e) { return e.type == type; });
}

int Ctrls::Count() { return static_cast<int>(State().ctrls.size()); }

BaseController* Ctrls::At(int index) {
  auto& c = State().ctrls;
  return index >= 0 && index < static_cast<int>(c.size()) ? c[static_cast<size_t>(index)].ctrl.get() : nullptr;
}

std::string Ctrls::NameAt(int index) {
  auto& c = State().ctrls;
  return index >= 0 && index < static_cast<int>(c.size()) ? c[static_cast<size_t>(index)].name : std::string();
}

void Ctrls::Reset() {
  Registry& r = State();
  while (!r.ctrls.empty()) {
    // The entry leaves the list before its controller is destroyed, so a destructor that looks up
    // controllers finds only those that still exist.
    std::unique_ptr<BaseController> last = std::move(r.ctrls.back().ctrl);
    r.ctrls.pop_back();
    last.reset();
  }
  r.registrations.clear();
  r.initialised = false;
  r.initialising = false;
}

}  // namespace Mox
