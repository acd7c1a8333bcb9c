// The triangle filler storing pixel by pixel, byte by byte, clipped to the frame in force.
#pragma once

#include <algorithm>
#include <cstdint>

#include "render/frame_buffer.h"
#include "render/frame_width.h"
#include "sim/geometry.h"

namespace equivalence {

inline bool PlainOnScreen(int32_t x, int32_t y) { return x >= 0 && x < FrameWidth() && y >= 0 && y < kScreenHeight; }

inline void PlainStoreIfOnScreen(uint8_t* pixels, int32_t pitch, int32_t x, int32_t y, uint16_t colour) {
    if (PlainOnScreen(x, y)) StorePixel(pixels, pitch, x, y, colour);
}

inline void PlainFillSpan(uint8_t* pixels, int32_t pitch, int32_t from_x, int32_t to_x, int32_t y, uint16_t colour) {
    if (y < 0 || y >= kScreenHeight) return;
    if (from_x < 0) from_x = 0;
    if (to_x > FrameWidth() - 1) to_x = FrameWidth() - 1;
    for (int32_t x = from_x; x <= to_x; ++x) StorePixel(pixels, pitch, x, y, colour);
}

// One side being walked: dx and dy hold absolute lengths, and the direction is kept in step_x and
// step_y. The filler sets error itself, since its start value depends on which axis is the longer.
struct PlainWalker {
    int32_t x, y, step_x, step_y, dx, dy, error;
};

inline PlainWalker PlainStartWalker(int32_t x, int32_t y, int32_t to_x, int32_t to_y) {
    PlainWalker w{x, y, 1, 1, to_x - x, to_y - y, 0};
    if (w.dx < 0) {
        w.step_x = -1;
        w.dx = -w.dx;
    }
    if (w.dy < 0) {
        w.step_y = -1;
        w.dy = -w.dy;
    }
    return w;
}

// The base runs from xa to xb on row y0 and the apex is (xc, yc), above or below it. Returns 0 if
// a corner is off screen, 2 if a side has no length, and 1 otherwise.
inline int32_t PlainFillFlatTriangle(int32_t xa, int32_t y0, int32_t xc, int32_t yc, int32_t xb, uint16_t colour,
                              uint8_t* pixels, int32_t pitch) {
    if (!PlainOnScreen(xa, y0) || !PlainOnScreen(xc, yc) || !PlainOnScreen(xb, y0)) return 0;
    // The base ends are put in order here, so callers may pass them either way round.
    PlainWalker l = PlainStartWalker(xa <= xb ? xa : xb, y0, xc, yc);
    PlainWalker r = PlainStartWalker(xa <= xb ? xb : xa, y0, xc, yc);
    if ((l.dx == 0 && l.dy == 0) || (r.dx == 0 && r.dy == 0)) return 2;
    // Both sides span the same rows, so one dy serves for both.
    const int32_t dy = l.dy;
    const bool left_x_major = dy < l.dx;
    const bool right_x_major = dy < r.dx;
    if (!left_x_major && !right_x_major) {
        // Both sides are at least as tall as wide, so each pass goes down one row and x moves when
        // the error reaches 0. With dx = 2 and dy = 4 the error starts at 0 and the x offsets by
        // row are 0, 1, 1, 2, 2.
        l.error = 2 * l.dx - dy;
        r.error = 2 * r.dx - dy;
        for (int32_t i = 0; i <= dy; ++i) {
            if (l.x < r.x) PlainFillSpan(pixels, pitch, l.x, r.x, l.y, colour);
            PlainStoreIfOnScreen(pixels, pitch, l.x, l.y, colour);
            PlainStoreIfOnScreen(pixels, pitch, r.x, r.y, colour);
            if (l.error >= 0) {
                l.x += l.step_x;
                l.error -= 2 * dy;
            }
            if (r.error >= 0) {
                r.x += r.step_x;
                r.error -= 2 * dy;
            }
            l.error += 2 * l.dx;
            r.error += 2 * r.dx;
            l.y += l.step_y;
            r.y += r.step_y;
        }
    } else if (left_x_major != right_x_major) {
        // The wide side sets the pace, one column per pass, and the steep one moves when the row
        // changes. They are references, so l and r still tell left from right when the span is
        // filled.
        PlainWalker& lead = left_x_major ? l : r;
        PlainWalker& follow = left_x_major ? r : l;
        lead.error = 2 * dy - lead.dx;
        follow.error = 2 * follow.dx - dy;
        for (int32_t i = 0; i <= lead.dx; ++i) {
            PlainStoreIfOnScreen(pixels, pitch, lead.x, lead.y, colour);
            // The lead has stored its last pixel in this row, so the row is filled now, before
            // either side changes y.
            if (lead.error >= 0) {
                PlainStoreIfOnScreen(pixels, pitch, follow.x, follow.y, colour);
                if (l.x < r.x) PlainFillSpan(pixels, pitch, l.x, r.x, l.y, colour);
                if (follow.error >= 0) {
                    follow.x += follow.step_x;
                    follow.error -= 2 * dy;
                }
                lead.error -= 2 * lead.dx;
                lead.y += lead.step_y;
                follow.error += 2 * follow.dx;
                follow.y += follow.step_y;
            }
            lead.error += 2 * dy;
            lead.x += lead.step_x;
        }
    } else {
        // Each side runs along its own row until it is due to change y, then waits for the other,
        // so that both stand on the same row when the span is filled. Both flags start true, so
        // the first pass fills the base row before any step.
        int32_t left_count = 0, right_count = 0;
        bool left_new_row = true, right_new_row = true;
        l.error = 2 * dy - l.dx;
        r.error = 2 * dy - r.dx;
        // A side has dx + 1 pixels to store, and the loop ends as soon as either has stored them
        // all.
        while (left_count <= l.dx && right_count <= r.dx) {
            if (!right_new_row) {
                ++right_count;
                PlainStoreIfOnScreen(pixels, pitch, r.x, r.y, colour);
                if (r.error >= 0) {
                    r.error -= 2 * r.dx;
                    r.y += r.step_y;
                    right_new_row = true;
                }
                r.error += 2 * dy;
                r.x += r.step_x;
            }
            if (!left_new_row) {
                ++left_count;
                PlainStoreIfOnScreen(pixels, pitch, l.x, l.y, colour);
                if (l.error >= 0) {
                    l.error -= 2 * l.dx;
                    l.y += l.step_y;
                    left_new_row = true;
                }
                l.error += 2 * dy;
                l.x += l.step_x;
            }
            if (left_new_row && right_new_row) {
                left_new_row = right_new_row = false;
                // The ends are put in order again, since near the apex the two sides can step past
                // each other.
                PlainFillSpan(pixels, pitch, l.x <= r.x ? l.x : r.x, l.x <= r.x ? r.x : l.x, l.y, colour);
            }
        }
    }
    return 1;
}

inline int32_t PlainFillTriangle(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint16_t colour,
                          uint8_t* pixels, int32_t pitch) {
    if (!PlainOnScreen(x0, y0) || !PlainOnScreen(x1, y1) || !PlainOnScreen(x2, y2)) return 0;
    const int32_t xs[3] = {x0, x1, x2};
    const int32_t ys[3] = {y0, y1, y2};
    int32_t top = 0, bottom = 0;
    for (int32_t i = 1; i < 3; ++i) {
        if (ys[i] < ys[top]) top = i;
        if (ys[i] > ys[bottom]) bottom = i;
    }
    // Corners all on one row have no height and draw nothing. Past this point top and bottom are
    // different indices, which the next line relies on.
    if (ys[top] == ys[bottom]) return 0;
    // The three indices add up to 3, so top 2 and bottom 0 leave 1.
    const int32_t middle = 3 - top - bottom;
    const int32_t mid_y = ys[middle];
    if (mid_y == ys[top]) {
        PlainFillFlatTriangle(xs[top], mid_y, xs[bottom], ys[bottom], xs[middle], colour, pixels, pitch);
    } else if (mid_y == ys[bottom]) {
        PlainFillFlatTriangle(xs[bottom], mid_y, xs[top], ys[top], xs[middle], colour, pixels, pitch);
    } else {
        const int32_t min_x = std::min({x0, x1, x2});
        const int32_t max_x = std::max({x0, x1, x2});
        int32_t split_x = 0, split_y = 0;
        // Finds where the middle row meets the long side. For (0,0), (30,10) and (20,20) that is
        // (10,10), and both halves share the base from x = 10 to 30 on row 10.
        if (IntersectSegments(min_x, mid_y, max_x, mid_y, xs[top], ys[top], xs[bottom], ys[bottom], &split_x,
                              &split_y) == kSegmentsMeet) {
            if (!PlainOnScreen(split_x, split_y)) return 0;
            // This half is walked upward from the shared base and the other downward, so the base
            // row is drawn twice in the same colour.
            PlainFillFlatTriangle(xs[middle], mid_y, xs[top], ys[top], split_x, colour, pixels, pitch);
            PlainFillFlatTriangle(xs[middle], mid_y, xs[bottom], ys[bottom], split_x, colour, pixels, pitch);
        }
    }
    return 1;
}

}  // namespace equivalence
