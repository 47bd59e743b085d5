// Script commands for playing a level (bingo --script): start a level, wait for a view, tap
// the cells of the drawn number by their paths and print the balances.
//   play-level CARDS        starts a level on 1, 2 or 4 cards, paying its tickets
//   wait-view NAME [TIMEOUT] waits until the named view is open
//   close-view NAME         closes the named view when it is open (prints when it is not)
//   tap-drawn               taps, through the input path, each unmarked cell of the current ball
//                           (prints and does nothing once the level has ended)
//   take-prize              claims the turntable prize when its view is open and takes taps
//   balances                prints "balances coin=.. cash=.. ticket=.."
// Depends on the engine's automation registry, LevelCtrl, UserCtrl and UIManager.
#pragma once

#include <string>

// Registers the commands above; safe to call more than once.
void RegisterLevelAutomation();
// The scene path of the cell of `number` on card `card` of the open level view ("" when none).
std::string LevelCellPath(int card, int number);
