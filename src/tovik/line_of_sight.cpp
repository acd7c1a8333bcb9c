#include "tovik/line_of_sight.h"

#include <algorithm>
#include <cstring>

#include "base/wall_tree.h"
#include "base/wrapping.h"

namespace tovik {

using namespace base;  // the wrapping arithmetic and the wall tree

namespace {

// Half-open: an end lying exactly on the line counts as being on its far (larger) side.
bool CrossesLine(int32_t a1, int32_t a2, int32_t line) {
    return (WrapSub(a2, line) < 0) != (WrapSub(a1, line) < 0);
}

// A crossing point counts when it lies no farther from the segment's end than the
// segment is long, both measured in Manhattan distance.
bool CrossingBlocks(int32_t x2, int32_t y2, int32_t px, int32_t py, int32_t span) {
    return ManhattanDistance(px, py, x2, y2) <= span;
}

bool HorizontalEdgeBlocks(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t span, int32_t edge_y,
                          const Wall& wall) {
    if (!CrossesLine(y1, y2, edge_y)) return false;
    const int32_t px = WrapAdd(x1, WrapDiv(WrapMul(WrapSub(x2, x1), WrapSub(edge_y, y1)), WrapSub(y2, y1)));
    return wall.Left <= px && px <= wall.Right && CrossingBlocks(x2, y2, px, edge_y, span);
}

bool VerticalEdgeBlocks(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t span, int32_t edge_x,
                        const Wall& wall) {
    if (!CrossesLine(x1, x2, edge_x)) return false;
    const int32_t py = WrapSub(y1, WrapDiv(WrapMul(WrapSub(y1, y2), WrapSub(x1, edge_x)), WrapSub(x1, x2)));
    return wall.Top <= py && py <= wall.Bottom && CrossingBlocks(x2, y2, edge_x, py, span);
}

bool WallBlocks(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t span, const Wall& wall) {
    // The inequality guards keep the divisions below away from zero.
    if (y2 != y1) {
        if (HorizontalEdgeBlocks(x1, y1, x2, y2, span, wall.Top, wall)) return true;
        if (HorizontalEdgeBlocks(x1, y1, x2, y2, span, wall.Bottom, wall)) return true;
    }
    if (x2 != x1) {
        if (VerticalEdgeBlocks(x1, y1, x2, y2, span, wall.Left, wall)) return true;
        if (VerticalEdgeBlocks(x1, y1, x2, y2, span, wall.Right, wall)) return true;
    }
    return false;
}

// Where the segment and a wall lie within -16384..16383, no difference or product
// above wraps, so a crossing point is the true crossing of the segment's line with
// the edge line, which lies on the segment, truncated by less than one unit. A wall
// can then block only when the segment meets the wall's box grown by one unit, and
// the walls that such a segment cannot meet are passed over in whole groups. The
// result "some wall blocks" does not depend on the order of the tests. Elsewhere every
// wall gets the plain tests.
constexpr int32_t kExactLow = -16384;
constexpr int32_t kExactHigh = 16383;

constexpr uint32_t ExactOffset(int32_t v) { return static_cast<uint32_t>(v) - static_cast<uint32_t>(kExactLow); }
// Offsets of exact values stay below 2^15, so an OR of several is tested at once.
constexpr bool ExactOffsetsOk(uint32_t ored) { return ored <= static_cast<uint32_t>(kExactHigh - kExactLow); }

}  // namespace

void TakeSightWalls(int32_t last_wall, const Wall* walls, SightWalls& taken) {
    const int32_t count = last_wall < 0 ? 0 : last_wall + 1;
    const std::size_t bytes = static_cast<std::size_t>(count) * sizeof(Wall);
    if (taken.count == count && (count == 0 || std::memcmp(taken.walls, walls, bytes) == 0)) return;
    taken.count = count;
    if (count > 0) std::memcpy(taken.walls, walls, bytes);
    taken.loose_count = 0;
    int32_t judged[kSightWallCapacity];
    int32_t judged_count = 0;
    for (int32_t i = 0; i < count; ++i) {
        const Wall& wall = walls[i];
        // Judged: exact, with its bounds in order.
        const bool exact = ExactOffsetsOk(ExactOffset(wall.Left) | ExactOffset(wall.Top) | ExactOffset(wall.Right) |
                                          ExactOffset(wall.Bottom)) &&
                           wall.Left <= wall.Right && wall.Top <= wall.Bottom;
        if (exact) {
            judged[judged_count++] = i;
            taken.tree.box[i] = WallTreeBox{wall.Left, wall.Top, wall.Right, wall.Bottom};
        } else {
            taken.loose[taken.loose_count++] = i;
        }
    }
    BuildWallTree(taken.tree, judged, judged_count);
}

int32_t LineOfSightBlocked(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const SightWalls& walls) {
    const int32_t span = ManhattanDistance(x1, y1, x2, y2);
    const bool exact = ExactOffsetsOk(ExactOffset(x1) | ExactOffset(y1) | ExactOffset(x2) | ExactOffset(y2));
    if (!exact) {
        for (int32_t i = 0; i < walls.count; ++i) {
            if (WallBlocks(x1, y1, x2, y2, span, walls.walls[i])) return 1;
        }
        return 0;
    }
    for (int32_t n = 0; n < walls.loose_count; ++n) {
        if (WallBlocks(x1, y1, x2, y2, span, walls.walls[walls.loose[n]])) return 1;
    }
    const TreeSegment segment = TreeSegmentOf(x1, y1, x2, y2);
    const bool blocked = VisitWallsNear(walls.tree, segment, [&](int32_t i) {
        return WallBlocks(x1, y1, x2, y2, span, walls.walls[i]);
    });
    return blocked ? 1 : 0;
}

}  // namespace tovik
