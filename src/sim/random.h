// The process-wide pseudo-random generator. The menu seeds it from the tick count
// when the window is created and draws the backdrop from it; the tick draws from it
// to choose a slide axis. Draws from both threads may interleave.
#pragma once

#include <cstdint>

void SeedRandom(uint32_t seed);
// Next number in 0..32767, like the C library's rand().
int32_t NextRandom();
// The generator's whole state, for the demo's checksums.
uint32_t RandomGeneratorState();
