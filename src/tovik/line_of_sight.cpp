#include "tovik/line_of_sight.h"

#include <algorithm>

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

// Walls passed over. Where the segment and a wall lie within -16384..16383, no
// difference or product above wraps, so a crossing point is the true crossing of the
// segment's line with the edge line, truncated by less than one unit, and it lies
// between the segment's ends. A wall can then block only when the segment crosses one
// of its edge lines, the segment's box meets the wall's, and the segment's line comes
// within one unit of the wall's box. Elsewhere every wall gets the plain tests.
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

// Within -8192..8191 the side products below fit in 32 bits.
constexpr int32_t kSmallLow = -8192;
constexpr int32_t kSmallHigh = 8191;
constexpr uint32_t SmallOffset(int32_t v) { return static_cast<uint32_t>(v) - static_cast<uint32_t>(kSmallLow); }
constexpr bool SmallOffsetsOk(uint32_t ored) { return ored <= static_cast<uint32_t>(kSmallHigh - kSmallLow); }

// For an exact segment, the tests over a block of walls, without branches so that the
// compiler can run them over several walls at once: 1 when the wall may be judged, and
// the segment crosses none of its edge lines (an edge line at e is crossed when
// low < e <= high), or its box lies apart from the segment's, or (both small) the
// segment's line passes it. The corners where the line's side is highest and lowest
// are fixed per segment, hence the four versions.
template <bool HighAtBottom, bool HighAtLeft>
void MarkPassedOver(const Segment& s, bool segment_small, const SightWalls& w, int32_t first, int32_t count,
                    uint8_t* passed) {
    const uint32_t dx = static_cast<uint32_t>(s.dx);
    const uint32_t dy = static_cast<uint32_t>(s.dy);
    const uint32_t k = static_cast<uint32_t>(s.k);
    const uint32_t margin = static_cast<uint32_t>(s.margin);
    const int32_t small_segment = segment_small ? 1 : 0;
    const int32_t* left = w.left + first;
    const int32_t* top = w.top + first;
    const int32_t* right = w.right + first;
    const int32_t* bottom = w.bottom + first;
    const int32_t* judged = w.judged + first;
    const int32_t* small = w.small + first;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t l = left[i], t = top[i], r = right[i], b = bottom[i];
        const int32_t crosses = ((t > s.low_y) & (t <= s.high_y)) | ((b > s.low_y) & (b <= s.high_y)) |
                                ((l > s.low_x) & (l <= s.high_x)) | ((r > s.low_x) & (r <= s.high_x));
        const int32_t apart = (r < s.low_x) | (s.high_x < l) | (b < s.low_y) | (s.high_y < t);
        const uint32_t high_y = static_cast<uint32_t>(HighAtBottom ? b : t);
        const uint32_t low_y = static_cast<uint32_t>(HighAtBottom ? t : b);
        const uint32_t high_x = static_cast<uint32_t>(HighAtLeft ? l : r);
        const uint32_t low_x = static_cast<uint32_t>(HighAtLeft ? r : l);
        // Wrapped when not small; then ignored.
        const int32_t high = static_cast<int32_t>(dx * high_y - dy * high_x + margin - k);
        const int32_t low = static_cast<int32_t>(dx * low_y - dy * low_x - margin - k);
        const int32_t beside = small[i] & small_segment & ((high < 0) | (low > 0));
        passed[i] = static_cast<uint8_t>(judged[i] & ((crosses ^ 1) | apart | beside));
    }
}

void MarkPassedOver(const Segment& s, bool segment_small, const SightWalls& w, int32_t first, int32_t count,
                    uint8_t* passed) {
    if (s.high_at_bottom) {
        if (s.high_at_left)
            MarkPassedOver<true, true>(s, segment_small, w, first, count, passed);
        else
            MarkPassedOver<true, false>(s, segment_small, w, first, count, passed);
    } else {
        if (s.high_at_left)
            MarkPassedOver<false, true>(s, segment_small, w, first, count, passed);
        else
            MarkPassedOver<false, false>(s, segment_small, w, first, count, passed);
    }
}

// For an exact segment and a judged wall: whether the segment's line passes the wall's
// box grown by one unit, in 64 bits.
bool LinePassesBox(const Segment& s, const Wall& wall) {
    const int64_t high =
        s.dx * (s.high_at_bottom ? wall.Bottom : wall.Top) - s.dy * (s.high_at_left ? wall.Left : wall.Right);
    const int64_t low =
        s.dx * (s.high_at_bottom ? wall.Top : wall.Bottom) - s.dy * (s.high_at_left ? wall.Right : wall.Left);
    return (high + s.margin < s.k) | (low - s.margin > s.k);
}

constexpr int32_t kWallBlock = 128;

}  // namespace

void TakeSightWalls(int32_t last_wall, const Wall* walls, SightWalls& taken) {
    const int32_t count = last_wall < 0 ? 0 : last_wall + 1;
    taken.count = count;
    taken.walls = walls;
    for (int32_t i = 0; i < count; ++i) {
        const Wall wall = walls[i];
        taken.left[i] = wall.Left;
        taken.top[i] = wall.Top;
        taken.right[i] = wall.Right;
        taken.bottom[i] = wall.Bottom;
        // Judged: exact, with its bounds in order.
        const int32_t judged =
            static_cast<int32_t>(ExactOffsetsOk(ExactOffset(wall.Left) | ExactOffset(wall.Top) |
                                                ExactOffset(wall.Right) | ExactOffset(wall.Bottom))) &
            (wall.Left <= wall.Right) & (wall.Top <= wall.Bottom);
        taken.judged[i] = judged;
        taken.small[i] =
            judged & static_cast<int32_t>(SmallOffsetsOk(SmallOffset(wall.Left) | SmallOffset(wall.Top) |
                                                         SmallOffset(wall.Right) | SmallOffset(wall.Bottom)));
    }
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
    // Walls in blocks, each block first through the tests that pass walls over, all at
    // once; the walls left, in order, through the plain tests.
    const Segment segment = SegmentOf(x1, y1, x2, y2);
    const bool segment_small = SmallOffsetsOk(SmallOffset(x1) | SmallOffset(y1) | SmallOffset(x2) | SmallOffset(y2));
    uint8_t passed[kWallBlock];
    for (int32_t first = 0; first < walls.count; first += kWallBlock) {
        const int32_t count = std::min(kWallBlock, walls.count - first);
        MarkPassedOver(segment, segment_small, walls, first, count, passed);
        for (int32_t n = 0; n < count; ++n) {
            if (passed[n] != 0) continue;
            const Wall& wall = walls.walls[first + n];
            if (walls.judged[first + n] != 0 && LinePassesBox(segment, wall)) continue;
            if (WallBlocks(x1, y1, x2, y2, span, wall)) return 1;
        }
    }
    return 0;
}

}  // namespace tovik
