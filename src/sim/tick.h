// One 50 ms step of the world. SimulationTick is the timer callback: it takes the
// world mutex for its whole body.
#pragma once

void SimulationTick();
// The tick's body without the lock, for callers that already hold it.
void SimulationTickLocked();
