// Template registration of the widgets.
#include "framework/widgets/WidgetSetup.h"

#include "engine/templates/ComponentRegistry.h"
#include "framework/widgets/ButtonAnimated.h"
#include "framework/widgets/CardTurnOverComponent.h"
#include "framework/widgets/MachineItem.h"
#include "framework/widgets/ScrollMachine.h"
#include "framework/widgets/SpinWheelComponent.h"
#include "framework/widgets/TurnShow.h"

namespace Mox {

// Fills the process-wide component registry, pairing each widget class with the type name that
// object templates use for it. A template can build one of these widgets only after this has run,
// and the string must match the name in the template exactly.
void RegisterWidgetComponents() {
  engine::ComponentRegistry& registry = engine::ComponentRegistry::Global();
  registry.Register<ButtonAnimated>("ButtonAnimated");
  registry.Register<CardTurnOverComponent>("CardTurnOverComponent");
  registry.Register<MachineItem>("MachineItem");
  registry.Register<ScrollMachine>("ScrollMachine");
  registry.Register<SpinWheelComponent>("SpinWheelComponent");
  registry.Register<TurnShow>("TurnShow");
}

}  // namespace Mox
