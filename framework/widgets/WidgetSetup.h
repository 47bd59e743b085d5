// Registers the framework's widgets for object templates: ButtonAnimated,
// CardTurnOverComponent, MachineItem, ScrollMachine, SpinWheelComponent and TurnShow.
// Depends on the widgets and the engine's component registry.
#pragma once

namespace Mox {

// Safe to call more than once.
void RegisterWidgetComponents();

}  // namespace Mox
