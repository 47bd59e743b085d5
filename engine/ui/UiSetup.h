// Wiring for the UI layer: registers the UI components under their class names for object
// templates, and installs the UI's services on an application (the input queues, the input
// dispatcher, the render system, and the null renderer when no renderer is installed yet).
// Install a real renderer and input backend before calling InstallUi so that their frame
// stages run ahead of the dispatcher's.
#pragma once

namespace engine {

class Application;

// Registers Canvas, CanvasScaler, GraphicRaycaster, CanvasGroup, Image, Label, Button,
// Toggle, ToggleGroup, TextInput, Mask, RectMask and Outline. Safe to call more than once.
void RegisterUiComponents();

// Registers the components and makes the UI services of `app`. Safe to call more than once.
void InstallUi(Application& app);

}  // namespace engine
