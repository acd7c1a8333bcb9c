// Sight test of the bots: does any active wall box cut a segment?
#pragma once

#include <cstdint>

#include "tovik/tovik_records.h"

namespace tovik {

// The walls 0..last_wall laid out for many sight tests against the same table (the
// tests of one decision), with what every test needs of each wall worked out once.
constexpr int32_t kSightWallCapacity = 510;
struct SightWalls {
    int32_t count;
    const Wall* walls;  // the table itself, for the plain tests
    int32_t left[kSightWallCapacity];
    int32_t top[kSightWallCapacity];
    int32_t right[kSightWallCapacity];
    int32_t bottom[kSightWallCapacity];
    int32_t judged[kSightWallCapacity];  // 1: the tests that pass walls over may judge it
    int32_t small[kSightWallCapacity];   // 1: judged, and small enough for 32-bit side tests
};
// last_wall must be below kSightWallCapacity.
void TakeSightWalls(int32_t last_wall, const Wall* walls, SightWalls& taken);
// 1 if one of the walls cuts the segment from (x1, y1) to (x2, y2), else 0.
int32_t LineOfSightBlocked(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const SightWalls& walls);

}  // namespace tovik
