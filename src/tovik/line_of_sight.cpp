#include "tovik/line_of_sight.h"

#include "tovik/tovik_arith.h"

namespace tovik {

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

}  // namespace

int32_t LineOfSightBlocked(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t last_wall, const Wall* walls) {
    const int32_t span = ManhattanDistance(x1, y1, x2, y2);
    for (int32_t i = 0; i <= last_wall; ++i) {
        const Wall& wall = walls[i];
        // The inequality guards keep the divisions below away from zero.
        if (y2 != y1) {
            if (HorizontalEdgeBlocks(x1, y1, x2, y2, span, wall.Top, wall)) return 1;
            if (HorizontalEdgeBlocks(x1, y1, x2, y2, span, wall.Bottom, wall)) return 1;
        }
        if (x2 != x1) {
            if (VerticalEdgeBlocks(x1, y1, x2, y2, span, wall.Left, wall)) return 1;
            if (VerticalEdgeBlocks(x1, y1, x2, y2, span, wall.Right, wall)) return 1;
        }
    }
    return 0;
}

}  // namespace tovik
