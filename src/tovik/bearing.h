// Directions of the bots: bearings between points and the per-tick turn.
#pragma once

#include <cstdint>

#include "tovik/tovik_records.h"

namespace tovik {

// Heading in [0, 360] that points from (x2, y2) back to (x1, y1), as a 32-bit float.
float BackBearing(int32_t x1, int32_t y1, int32_t x2, int32_t y2);

// Turns bot's Heading towards (x, y) by 5 degrees, or by 1 when that close. Returns the
// signed angle from the heading to the point as it was before the turn.
int32_t TurnTowards(Actor& bot, int32_t x, int32_t y);

}  // namespace tovik
