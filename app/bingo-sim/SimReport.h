// The simulator's report: per mode, lines per card and per level, the share of cards
// finished, levels ended early, cash per level (cell cash, settlement base, multiplier),
// coins and scratch cards per level, cash per ticket and level duration, as a table, JSON or
// CSV. Numbers are printed with fixed decimals, so the same run gives the same text.
#pragma once

#include "SimOptions.h"
#include "Simulator.h"

#include <string>
#include <vector>

std::string FormatReport(const SimOptions& options, const std::vector<ModeStats>& modes);
