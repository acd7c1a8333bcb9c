#include "render/primitives.h"

#include "render/frame_buffer.h"
#include "render/frame_width.h"

#include <algorithm>

namespace {

bool OnScreenX(int32_t x) { return x >= 0 && x < FrameWidth(); }
bool OnScreenY(int32_t y) { return y >= 0 && y < kScreenHeight; }
bool OnScreen(int32_t x, int32_t y) { return OnScreenX(x) && OnScreenY(y); }

// The triangle walkers can take one step past their end point (the Bresenham
// error test follows the last store), so a span or pixel may land one row or
// column beyond the triangle. Whatever falls outside the frame is dropped.
// width: the frame's, read once by the caller: stores through pixels could otherwise
// make the compiler read it again for every pixel.
[[gnu::always_inline]] inline void StoreIfOnScreen(uint8_t* pixels, int32_t pitch, int32_t width, int32_t x, int32_t y,
                                                   uint16_t colour) {
    if (x >= 0 && x < width && OnScreenY(y)) StorePixel(pixels, pitch, x, y, colour);
}

[[gnu::always_inline]] inline void FillSpan(uint8_t* pixels, int32_t pitch, int32_t width, int32_t from_x, int32_t to_x, int32_t y,
                                            uint16_t colour) {
    if (!OnScreenY(y)) return;
    if (from_x < 0) from_x = 0;
    if (to_x > width - 1) to_x = width - 1;
    if (from_x > to_x) return;
    StorePixelRun(pixels + static_cast<std::ptrdiff_t>(y) * pitch + 2 * static_cast<std::ptrdiff_t>(from_x),
                  to_x - from_x + 1, colour);
}

bool InsideRect(int32_t x, int32_t y, const Rect& r) {
    return r.Left <= x && x <= r.Right && r.Top <= y && y <= r.Bottom;
}

// One edge of a flat triangle, walked like a Bresenham line from a base end to the apex.
struct EdgeWalker {
    int32_t x;
    int32_t y;
    int32_t step_x;
    int32_t step_y;
    int32_t dx;  // absolute
    int32_t dy;  // absolute
    int32_t error;
};

EdgeWalker StartWalker(int32_t x, int32_t y, int32_t to_x, int32_t to_y) {
    EdgeWalker w{x, y, 1, 1, to_x - x, to_y - y, 0};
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

// An x-major walker stores a pixel, moves to the next row if its error is >= 0, adds
// 2dy to its error and steps along x. The steps it takes on its current row, the one
// that moves it on included; "never" (a flat edge) as a count beyond any walk.
int64_t RowRun(const EdgeWalker& w, int32_t dy) {
    if (w.error >= 0) return 1;
    if (dy == 0) return INT64_C(1) << 40;
    // On the screen both terms are a few thousand at most: a 32-bit division is exact.
    const int32_t two_dy = 2 * dy;
    return (-w.error + two_dy - 1) / two_dy + 1;
}

// The pixels of `count` steps of a walker along its row, stored at once.
[[gnu::always_inline]] inline void StoreRun(uint8_t* pixels, int32_t pitch, int32_t width, const EdgeWalker& w, int32_t count,
                                            uint16_t colour) {
    if (count <= 0) return;
    const int32_t end_x = w.x + (count - 1) * w.step_x;
    FillSpan(pixels, pitch, width, std::min(w.x, end_x), std::max(w.x, end_x), w.y, colour);
}

// A y-major walker's move along x when its error says so, without a branch: the
// error's sign follows the edge's slope row by row and would defeat prediction.
[[gnu::always_inline]] inline void StepIfDue(EdgeWalker& w, int32_t dy) {
    const int32_t due = ~(w.error >> 31);  // all ones when error >= 0
    w.x += w.step_x & due;
    w.error -= (2 * dy) & due;
}

// The walker after `count` steps along its row; the last of them moved it to the next
// row when row_ends.
void StepAlongRow(EdgeWalker& w, int32_t count, bool row_ends, int32_t dy) {
    w.x += count * w.step_x;
    w.error += count * 2 * dy;
    if (row_ends) {
        w.error -= 2 * w.dx;
        w.y += w.step_y;
    }
}

}  // namespace

int32_t FillRect(int32_t x1, int32_t x2, int32_t y1, int32_t y2, uint16_t colour, uint8_t* pixels, int32_t pitch) {
    if (!OnScreenX(x1) || !OnScreenX(x2) || !OnScreenY(y1) || !OnScreenY(y2)) return 0;
    for (int32_t y = y1; y <= y2; ++y)
        for (int32_t x = x1; x <= x2; ++x) StorePixel(pixels, pitch, x, y, colour);
    return 1;
}

int32_t DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint16_t colour, uint8_t* pixels, int32_t pitch) {
    if (!OnScreen(x1, y1) || !OnScreen(x2, y2)) return 0;
    int32_t dx = x2 - x1;
    int32_t dy = y2 - y1;
    int32_t step_x = 1;
    int32_t step_y = 1;
    if (dx < 0) {
        step_x = -1;
        dx = -dx;
    }
    if (dy < 0) {
        step_y = -1;
        dy = -dy;
    }
    int32_t x = x1;
    int32_t y = y1;
    if (dx > dy) {
        int32_t error = 2 * dy - dx;
        for (int32_t i = 0; i <= dx; ++i) {
            StorePixel(pixels, pitch, x, y, colour);
            if (error >= 0) {
                y += step_y;
                error -= 2 * dx;
            }
            error += 2 * dy;
            x += step_x;
        }
    } else {
        int32_t error = 2 * dx - dy;
        for (int32_t i = 0; i <= dy; ++i) {
            StorePixel(pixels, pitch, x, y, colour);
            if (error >= 0) {
                x += step_x;
                error -= 2 * dy;
            }
            error += 2 * dx;
            y += step_y;
        }
    }
    return 1;
}

void DrawClippedLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, Rect rect, uint16_t colour, uint8_t* pixels,
                     int32_t pitch) {
    if (InsideRect(x1, y1, rect)) {
        ClipSegmentToRect(x1, y1, rect, &x2, &y2);
        DrawLine(x1, y1, x2, y2, colour, pixels, pitch);
        return;
    }
    if (InsideRect(x2, y2, rect)) {
        ClipSegmentToRect(x2, y2, rect, &x1, &y1);
        DrawLine(x2, y2, x1, y1, colour, pixels, pitch);
        return;
    }
    // Both ends outside: each edge works on the ends the previous edges left, so a
    // crossing segment is drawn once from each of its two crossings.
    const int32_t edges[4][4] = {
        {rect.Left, rect.Top, rect.Right, rect.Top},
        {rect.Left, rect.Bottom, rect.Right, rect.Bottom},
        {rect.Left, rect.Top, rect.Left, rect.Bottom},
        {rect.Right, rect.Top, rect.Right, rect.Bottom},
    };
    for (int32_t e = 0; e < 4; ++e) {
        int32_t ix = 0;
        int32_t iy = 0;
        if (IntersectSegments(x1, y1, x2, y2, edges[e][0], edges[e][1], edges[e][2], edges[e][3], &ix, &iy) !=
            kSegmentsMeet)
            continue;
        bool take_first = false;
        switch (e) {
            case 0: take_first = y2 < y1; break;
            case 1: take_first = y1 < y2; break;
            case 2: take_first = x2 < x1; break;
            default: take_first = x1 < x2; break;
        }
        int32_t* end_x = take_first ? &x1 : &x2;
        int32_t* end_y = take_first ? &y1 : &y2;
        ClipSegmentToRect(ix, iy, rect, end_x, end_y);
        DrawLine(ix, iy, *end_x, *end_y, colour, pixels, pitch);
    }
}

// Built twice: with 32-byte stores for processors that have them, and plain. The
// choice is made by a resolver that the dynamic loader runs before any sanitizer's
// runtime is up (an instrumented resolver crashes there), so sanitized builds, the
// fuzz targets among them, have the plain version only; so has any processor but x86-64
// (the browser's).
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
#define ZELVAR_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer) || __has_feature(address_sanitizer)
#define ZELVAR_SANITIZED 1
#endif
#endif
#if defined(ZELVAR_SANITIZED) || !defined(__x86_64__)
#define ZELVAR_WIDE_STORE_CLONES
#else
#define ZELVAR_WIDE_STORE_CLONES __attribute__((target_clones("avx2", "default")))
#endif

ZELVAR_WIDE_STORE_CLONES int32_t FillFlatTriangle(int32_t xa, int32_t y0, int32_t xc, int32_t yc, int32_t xb,
                                                  uint16_t colour, uint8_t* pixels, int32_t pitch) {
    if (!OnScreenX(xa) || !OnScreenX(xc) || !OnScreenX(xb) || !OnScreenY(y0) || !OnScreenY(yc)) return 0;
    const int32_t width = FrameWidth();
    const int32_t left_x = xa <= xb ? xa : xb;
    const int32_t right_x = xa <= xb ? xb : xa;
    EdgeWalker l = StartWalker(left_x, y0, xc, yc);
    EdgeWalker r = StartWalker(right_x, y0, xc, yc);
    if (l.dx == 0 && l.dy == 0) return 2;
    if (r.dx == 0 && r.dy == 0) return 2;
    const int32_t dy = l.dy;  // both edges span the same rows
    const bool left_x_major = dy < l.dx;
    const bool right_x_major = dy < r.dx;

    if (!left_x_major && !right_x_major) {
        l.error = 2 * l.dx - dy;
        r.error = 2 * r.dx - dy;
        for (int32_t i = 0; i <= dy; ++i) {
            // One colour: the edge pixels inside the span need no store of their own.
            if (l.x < r.x) {
                FillSpan(pixels, pitch, width, l.x, r.x, l.y, colour);
            } else {
                StoreIfOnScreen(pixels, pitch, width, l.x, l.y, colour);
                StoreIfOnScreen(pixels, pitch, width, r.x, r.y, colour);
            }
            StepIfDue(l, dy);
            StepIfDue(r, dy);
            l.error += 2 * l.dx;
            r.error += 2 * r.dx;
            l.y += l.step_y;
            r.y += r.step_y;
        }
    } else if (left_x_major != right_x_major) {
        // One x-major walker leads pixel by pixel; the y-major one follows it row by row.
        // The leader's pixels on one row are stored as one run.
        EdgeWalker& lead = left_x_major ? l : r;
        EdgeWalker& follow = left_x_major ? r : l;
        lead.error = 2 * dy - lead.dx;
        follow.error = 2 * follow.dx - dy;
        int64_t remaining = static_cast<int64_t>(lead.dx) + 1;
        while (remaining > 0) {
            const int64_t run = RowRun(lead, dy);
            const bool row_ends = run <= remaining;
            const int32_t n = static_cast<int32_t>(row_ends ? run : remaining);
            StoreRun(pixels, pitch, width, lead, n, colour);
            // The state of the walk at its last store on this row.
            lead.x += (n - 1) * lead.step_x;
            lead.error += (n - 1) * 2 * dy;
            if (row_ends) {
                StoreIfOnScreen(pixels, pitch, width, follow.x, follow.y, colour);
                if (l.x < r.x) FillSpan(pixels, pitch, width, l.x, r.x, l.y, colour);
                StepIfDue(follow, dy);
                lead.error -= 2 * lead.dx;
                lead.y += lead.step_y;
                follow.error += 2 * follow.dx;
                follow.y += follow.step_y;
            }
            lead.error += 2 * dy;
            lead.x += lead.step_x;
            remaining -= n;
        }
    } else {
        // Both x-major: each walker runs until it reaches a new row; the span is filled
        // once both have. The walk stops as soon as either walker has made more than
        // its dx steps, which can be in the middle of a row. Each walker's steps on a
        // row are stored as one run.
        int64_t left_count = 0;
        int64_t right_count = 0;
        l.error = 2 * dy - l.dx;
        r.error = 2 * dy - r.dx;
        // The first pass fills the base row.
        FillSpan(pixels, pitch, width, l.x <= r.x ? l.x : r.x, l.x <= r.x ? r.x : l.x, l.y, colour);
        while (left_count <= l.dx && right_count <= r.dx) {
            const int64_t right_run = RowRun(r, dy);
            const int64_t left_run = RowRun(l, dy);
            int64_t passes = std::max(right_run, left_run);
            if (right_count + right_run > r.dx) passes = std::min(passes, r.dx - right_count + 1);
            if (left_count + left_run > l.dx) passes = std::min(passes, l.dx - left_count + 1);
            const bool right_row_ends = passes >= right_run;
            const bool left_row_ends = passes >= left_run;
            const int32_t right_steps = static_cast<int32_t>(std::min(passes, right_run));
            const int32_t left_steps = static_cast<int32_t>(std::min(passes, left_run));
            StoreRun(pixels, pitch, width, r, right_steps, colour);
            StoreRun(pixels, pitch, width, l, left_steps, colour);
            right_count += right_steps;
            left_count += left_steps;
            StepAlongRow(r, right_steps, right_row_ends, dy);
            StepAlongRow(l, left_steps, left_row_ends, dy);
            if (right_row_ends && left_row_ends) {
                if (l.x <= r.x)
                    FillSpan(pixels, pitch, width, l.x, r.x, l.y, colour);
                else
                    FillSpan(pixels, pitch, width, r.x, l.x, l.y, colour);
            }
        }
    }
    return 1;
}

int32_t FillTriangle(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint16_t colour,
                     uint8_t* pixels, int32_t pitch) {
    if (!OnScreen(x0, y0) || !OnScreen(x1, y1) || !OnScreen(x2, y2)) return 0;
    const int32_t xs[3] = {x0, x1, x2};
    const int32_t ys[3] = {y0, y1, y2};
    int32_t top = 0;
    int32_t bottom = 0;
    for (int32_t i = 1; i < 3; ++i) {
        if (ys[i] < ys[top]) top = i;
        if (ys[i] > ys[bottom]) bottom = i;
    }
    if (ys[top] == ys[bottom]) return 0;
    const int32_t middle = 3 - top - bottom;
    const int32_t mid_y = ys[middle];

    if (mid_y == ys[top]) {
        FillFlatTriangle(xs[top], mid_y, xs[bottom], ys[bottom], xs[middle], colour, pixels, pitch);
    } else if (mid_y == ys[bottom]) {
        FillFlatTriangle(xs[bottom], mid_y, xs[top], ys[top], xs[middle], colour, pixels, pitch);
    } else {
        int32_t min_x = xs[0];
        int32_t max_x = xs[0];
        for (int32_t i = 1; i < 3; ++i) {
            if (xs[i] < min_x) min_x = xs[i];
            if (xs[i] > max_x) max_x = xs[i];
        }
        int32_t split_x = 0;
        int32_t split_y = 0;
        if (IntersectSegments(min_x, mid_y, max_x, mid_y, xs[top], ys[top], xs[bottom], ys[bottom], &split_x,
                              &split_y) == kSegmentsMeet) {
            if (!OnScreen(split_x, split_y)) return 0;
            FillFlatTriangle(xs[middle], mid_y, xs[top], ys[top], split_x, colour, pixels, pitch);
            FillFlatTriangle(xs[middle], mid_y, xs[bottom], ys[bottom], split_x, colour, pixels, pitch);
        }
    }
    return 1;
}
