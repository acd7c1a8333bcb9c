// Sight test of the bots: does any active wall box cut a segment?
#pragma once

#include <cstdint>

#include "base/wall_tree.h"
#include "tovik/tovik_records.h"

namespace tovik {

// The walls 0..last_wall laid out for many sight tests against the same table: a copy
// of the table, and the walls whose every coordinate is small sorted into a tree of
// boxes (the others are tested one by one).
constexpr int32_t kSightWallCapacity = base::kWallTreeCapacity;
struct SightWalls {
    int32_t count;
    Wall walls[kSightWallCapacity];  // the table the rest was worked out from
    int32_t loose_count;
    int32_t loose[kSightWallCapacity];
    base::WallTree tree;
};
// Lays out walls 0..last_wall (below kSightWallCapacity), unless `taken` already holds
// exactly these walls: a table that did not change between decisions is laid out once.
void TakeSightWalls(int32_t last_wall, const Wall* walls, SightWalls& taken);
// 1 if one of the walls cuts the segment from (x1, y1) to (x2, y2), else 0.
int32_t LineOfSightBlocked(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const SightWalls& walls);

}  // namespace tovik
