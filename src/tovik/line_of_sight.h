// Sight test of the bots: does any active wall box cut a segment?
#pragma once

#include <cstdint>

#include "tovik/tovik_records.h"

namespace tovik {

// The walls 0..last_wall laid out for many sight tests against the same table: a copy
// of the table, and the walls whose every coordinate is small sorted into a tree of
// boxes, each box holding the walls below it.
constexpr int32_t kSightWallCapacity = 510;
struct SightBox {
    int32_t left, top, right, bottom;
};
constexpr int32_t kSightNodeCapacity = 2 * kSightWallCapacity;
struct SightWalls {
    int32_t count;
    Wall walls[kSightWallCapacity];     // the table the rest was worked out from
    int32_t loose_count;
    int32_t loose[kSightWallCapacity];  // walls that the tree leaves out, tested one by one
    int32_t order[kSightWallCapacity];  // the tree's walls, leaf by leaf
    // The tree's nodes in depth-first order: each node's box holds the walls below it;
    // a leaf holds walls order[first, first + count); a node with two halves has a
    // count of 0, and its halves follow it. The node after a node's whole subtree is
    // its skip.
    int32_t node_count;
    SightBox node_box[kSightNodeCapacity];
    int32_t node_first[kSightNodeCapacity];
    int32_t node_count_walls[kSightNodeCapacity];
    int32_t node_skip[kSightNodeCapacity];
};
// Lays out walls 0..last_wall (below kSightWallCapacity), unless `taken` already holds
// exactly these walls: a table that did not change between decisions is laid out once.
void TakeSightWalls(int32_t last_wall, const Wall* walls, SightWalls& taken);
// 1 if one of the walls cuts the segment from (x1, y1) to (x2, y2), else 0.
int32_t LineOfSightBlocked(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const SightWalls& walls);

}  // namespace tovik
