// Script commands of the reward games (bingo --script). No screen of the game opens the lucky
// slot, so a script opens it:
//   open-lucky-slot [TIMEOUT]   opens "LuckSlotView" and waits (default 10 s) until its spin
//                               button shows
// Depends on the engine's automation registry and UIManager.
#pragma once

// Registers the commands above; safe to call more than once.
void RegisterLuckySlotAutomation();
