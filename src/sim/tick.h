// One 50 ms step of the world. SimulationTick takes the world mutex for its whole
// body; the game's timer runs the tick through the shell, which also reacts to what
// happened in it.
#pragma once

void SimulationTick();
// The tick's body without the lock, for callers that already hold it.
void SimulationTickLocked();
