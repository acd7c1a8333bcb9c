// Walls sorted into a tree of boxes, for segments that need only the walls they can
// meet: the bots' sight tests and the game's shot paths. Every coordinate put into the
// tree and every segment asked about lie within -16384..16383 (the callers keep the
// others out), so the side products below stay far inside 64 bits.
#pragma once

#include <algorithm>
#include <cstdint>

namespace base {

constexpr int32_t kWallTreeCapacity = 510;

struct WallTreeBox {
    int32_t left, top, right, bottom;
};

// The nodes in depth-first order: each node's box holds the boxes below it; a leaf
// holds entries [first, first + count) of `index`; a node with two halves has a count
// of 0, and its halves follow it. The node after a node's whole subtree is its skip.
struct WallTree {
    int32_t node_count;
    int32_t index[kWallTreeCapacity];    // the walls' numbers, leaf by leaf
    WallTreeBox box[kWallTreeCapacity];  // by wall number
    WallTreeBox node_box[2 * kWallTreeCapacity];
    int32_t node_first[2 * kWallTreeCapacity];
    int32_t node_count_walls[2 * kWallTreeCapacity];
    int32_t node_skip[2 * kWallTreeCapacity];
};

// A segment, for telling boxes that it cannot come within one unit of. The side of a
// point is dx * y - dy * x - k; over a box grown by one unit it is highest at the corner
// chosen by the signs of dx and dy, by |dx| + |dy| more than at the box's own corner,
// and lowest at the opposite one.
struct TreeSegment {
    int32_t low_x, low_y, high_x, high_y;  // its box
    int64_t dx, dy, k, margin;
    bool high_at_bottom, high_at_left;
};

inline TreeSegment TreeSegmentOf(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    TreeSegment s{};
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

// Whether the segment meets the box grown by one unit: their boxes overlap and the
// segment's line does not pass the grown box on one side.
inline bool SegmentMeetsGrownBox(const TreeSegment& s, const WallTreeBox& b) {
    if (b.right + 1 < s.low_x || s.high_x < b.left - 1 || b.bottom + 1 < s.low_y || s.high_y < b.top - 1)
        return false;
    const int64_t high = s.dx * (s.high_at_bottom ? b.bottom : b.top) - s.dy * (s.high_at_left ? b.left : b.right);
    const int64_t low = s.dx * (s.high_at_bottom ? b.top : b.bottom) - s.dy * (s.high_at_left ? b.right : b.left);
    return high + s.margin >= s.k && low - s.margin <= s.k;
}

namespace wall_tree_detail {

inline WallTreeBox Union(const WallTreeBox& a, const WallTreeBox& b) {
    return WallTreeBox{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                       std::max(a.bottom, b.bottom)};
}

// The subtree over entries [first, first + count): a leaf of up to four walls, or two
// halves split across the longer side of the box around the walls' centres.
inline void BuildNode(WallTree& t, int32_t first, int32_t count) {
    const int32_t node = t.node_count++;
    WallTreeBox box = t.box[t.index[first]];
    WallTreeBox centres{box.left + box.right, box.top + box.bottom, box.left + box.right, box.top + box.bottom};
    for (int32_t n = first + 1; n < first + count; ++n) {
        const WallTreeBox& b = t.box[t.index[n]];
        box = Union(box, b);
        const int32_t cx = b.left + b.right;
        const int32_t cy = b.top + b.bottom;
        centres = Union(centres, WallTreeBox{cx, cy, cx, cy});
    }
    t.node_box[node] = box;
    t.node_first[node] = first;
    t.node_count_walls[node] = 0;
    if (count <= 4) {
        t.node_count_walls[node] = count;
    } else {
        const bool across_x = centres.right - centres.left >= centres.bottom - centres.top;
        int32_t* const begin = t.index + first;
        std::nth_element(begin, begin + count / 2, begin + count, [&t, across_x](int32_t a, int32_t b) {
            const WallTreeBox& ba = t.box[a];
            const WallTreeBox& bb = t.box[b];
            return across_x ? ba.left + ba.right < bb.left + bb.right : ba.top + ba.bottom < bb.top + bb.bottom;
        });
        BuildNode(t, first, count / 2);
        BuildNode(t, first + count / 2, count - count / 2);
    }
    t.node_skip[node] = t.node_count;
}

}  // namespace wall_tree_detail

// Builds the tree over `count` walls, given by their numbers (below kWallTreeCapacity);
// their boxes, each with left <= right and top <= bottom, stand in t.box by number.
inline void BuildWallTree(WallTree& t, const int32_t* numbers, int32_t count) {
    t.node_count = 0;
    std::copy(numbers, numbers + count, t.index);
    if (count > 0) wall_tree_detail::BuildNode(t, 0, count);
}

// Calls visit(number) for every wall whose box grown by one unit the segment
// meets, in no particular order, until visit returns true; true when it did.
template <typename Visit>
bool VisitWallsNear(const WallTree& t, const TreeSegment& s, Visit&& visit) {
    int32_t node = 0;
    while (node < t.node_count) {
        if (!SegmentMeetsGrownBox(s, t.node_box[node])) {
            node = t.node_skip[node];
            continue;
        }
        const int32_t first = t.node_first[node];
        const int32_t last = first + t.node_count_walls[node];
        for (int32_t n = first; n < last; ++n) {
            const int32_t wall = t.index[n];
            if (SegmentMeetsGrownBox(s, t.box[wall]) && visit(wall)) return true;
        }
        ++node;
    }
    return false;
}

}  // namespace base
