// Script commands for the scratch card (bingo --script):
//   scratch PATH FRACTION   drags the mouse over the scratch surface at PATH, row by row,
//                           through the input path, until the scratched fraction reaches
//                           FRACTION (0 to 1) or the card is finished; prints the fraction
// Depends on the engine's automation registry and input queue, ScratchCard and EraseProgress.
#pragma once

namespace Mox::SDK {

// Registers the command above; safe to call more than once.
void RegisterScratchAutomation();

}  // namespace Mox::SDK
