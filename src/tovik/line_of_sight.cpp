#include "tovik/line_of_sight.h"

#include <algorithm>
#include <cstring>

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

struct Segment {
    int32_t low_x, low_y, high_x, high_y;  // its box
    // Its line: the side of a point is dx * y - dy * x - k. Over a box grown by one unit
    // that side is highest at the corner chosen by the signs of dx and dy, by |dx| + |dy|
    // more than at the box's own corner, and lowest at the opposite one.
    int64_t dx, dy, k, margin;
    bool high_at_bottom, high_at_left;
};

Segment SegmentOf(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    Segment s{};
    s.low_x = std::min(x1, x2);
    s.high_x = std::max(x1, x2);
    s.low_y = std::min(y1, y2);
    s.high_y = std::max(y1, y2);
    s.dx = static_cast<int64_t>(x2) - x1;
    s.dy = static_cast<int64_t>(y2) - y1;
    s.k = s.dx * y1 - s.dy * x1;
    s.margin = (s.dx < 0 ? -s.dx : s.dx) + (s.dy < 0 ? -s.dy : s.dy);
    s.high_at_bottom = s.dx >= 0;
    s.high_at_left = s.dy >= 0;
    return s;
}

// Whether an exact segment meets an exact box grown by one unit: their boxes overlap
// and the segment's line does not pass the box on one side, in 64 bits.
bool SegmentMeetsBox(const Segment& s, const SightBox& b) {
    if (b.right + 1 < s.low_x || s.high_x < b.left - 1 || b.bottom + 1 < s.low_y || s.high_y < b.top - 1)
        return false;
    const int64_t high = s.dx * (s.high_at_bottom ? b.bottom : b.top) - s.dy * (s.high_at_left ? b.left : b.right);
    const int64_t low = s.dx * (s.high_at_bottom ? b.top : b.bottom) - s.dy * (s.high_at_left ? b.right : b.left);
    return high + s.margin >= s.k && low - s.margin <= s.k;
}

constexpr int32_t kLeafWalls = 4;

SightBox BoxOf(const Wall& w) { return SightBox{w.Left, w.Top, w.Right, w.Bottom}; }

SightBox Union(const SightBox& a, const SightBox& b) {
    return SightBox{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                    std::max(a.bottom, b.bottom)};
}

// The subtree over order[first, first + count), its nodes in depth-first order: a leaf
// of up to four walls, or two halves split across the longer side of the box around
// the walls' centres.
void BuildNode(SightWalls& t, int32_t first, int32_t count) {
    const int32_t node = t.node_count++;
    SightBox box = BoxOf(t.walls[t.order[first]]);
    SightBox centres{box.left + box.right, box.top + box.bottom, box.left + box.right, box.top + box.bottom};
    for (int32_t n = first + 1; n < first + count; ++n) {
        const Wall& w = t.walls[t.order[n]];
        box = Union(box, BoxOf(w));
        const int32_t cx = w.Left + w.Right;
        const int32_t cy = w.Top + w.Bottom;
        centres = Union(centres, SightBox{cx, cy, cx, cy});
    }
    t.node_box[node] = box;
    if (count <= kLeafWalls) {
        t.node_first[node] = first;
        t.node_count_walls[node] = count;
    } else {
        const bool across_x = centres.right - centres.left >= centres.bottom - centres.top;
        const Wall* walls = t.walls;
        int32_t* const begin = t.order + first;
        std::nth_element(begin, begin + count / 2, begin + count, [walls, across_x](int32_t a, int32_t b) {
            const Wall& wa = walls[a];
            const Wall& wb = walls[b];
            return across_x ? wa.Left + wa.Right < wb.Left + wb.Right : wa.Top + wa.Bottom < wb.Top + wb.Bottom;
        });
        t.node_first[node] = first;
        t.node_count_walls[node] = 0;
        BuildNode(t, first, count / 2);
        BuildNode(t, first + count / 2, count - count / 2);
    }
    t.node_skip[node] = t.node_count;
}

}  // namespace

void TakeSightWalls(int32_t last_wall, const Wall* walls, SightWalls& taken) {
    const int32_t count = last_wall < 0 ? 0 : last_wall + 1;
    const std::size_t bytes = static_cast<std::size_t>(count) * sizeof(Wall);
    if (taken.count == count && (count == 0 || std::memcmp(taken.walls, walls, bytes) == 0)) return;
    taken.count = count;
    if (count > 0) std::memcpy(taken.walls, walls, bytes);
    taken.loose_count = 0;
    int32_t judged = 0;
    for (int32_t i = 0; i < count; ++i) {
        const Wall& wall = walls[i];
        // Judged: exact, with its bounds in order.
        const bool exact = ExactOffsetsOk(ExactOffset(wall.Left) | ExactOffset(wall.Top) | ExactOffset(wall.Right) |
                                          ExactOffset(wall.Bottom)) &&
                           wall.Left <= wall.Right && wall.Top <= wall.Bottom;
        if (exact)
            taken.order[judged++] = i;
        else
            taken.loose[taken.loose_count++] = i;
    }
    taken.node_count = 0;
    if (judged > 0) BuildNode(taken, 0, judged);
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
    // Depth first through the tree: a node the segment does not meet is skipped with
    // everything below it.
    const Segment segment = SegmentOf(x1, y1, x2, y2);
    int32_t node = 0;
    while (node < walls.node_count) {
        if (!SegmentMeetsBox(segment, walls.node_box[node])) {
            node = walls.node_skip[node];
            continue;
        }
        const int32_t first = walls.node_first[node];
        const int32_t count = walls.node_count_walls[node];
        for (int32_t n = first; n < first + count; ++n) {
            const Wall& wall = walls.walls[walls.order[n]];
            if (SegmentMeetsBox(segment, BoxOf(wall)) && WallBlocks(x1, y1, x2, y2, span, wall)) return 1;
        }
        ++node;
    }
    return 0;
}

}  // namespace tovik
