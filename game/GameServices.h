// The game's services in their declared order, lowest first: the owner (engine::Services)
// destroys them in the reverse order, after everything undeclared (the controllers' registry,
// each module's small state), so that what a service uses outlives it. Every program that runs
// the game (bingo, bingo-sim's run and players, the tests, the benchmarks) declares them in its
// owner before anything is made.
#pragma once

namespace engine {
class Services;
}  // namespace engine

void DeclareGameServices(engine::Services& services);
