// Sight test of the bots: does any active wall box cut a segment?
#pragma once

#include <cstdint>

#include "tovik/tovik_records.h"

namespace tovik {

// 1 if one of walls 0..last_wall cuts the segment from (x1, y1) to (x2, y2), else 0.
int32_t LineOfSightBlocked(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t last_wall, const Wall* walls);

}  // namespace tovik
