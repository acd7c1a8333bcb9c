// One 50 ms step of the world. SimulationTick is the timer callback, run by the message
// pump on the thread that handles the messages and draws the frames.
#pragma once

void SimulationTick();
