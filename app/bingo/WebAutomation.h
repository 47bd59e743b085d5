// Automation commands of the browser build, for tests that touch the page for real:
// `locate-drawn [TIMEOUT]` waits for a drawn ball that shows on an open cell and prints where on the canvas (fractions
// of its width and height, from the top left) an unmarked cell of the drawn ball lies, and `wait-marked [TIMEOUT]`
// waits until that cell is marked (by a finger on the page, not by the script).
#pragma once

void RegisterWebAutomation();
