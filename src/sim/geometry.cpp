/*
 * Places points relative to a rectangle, pulls a segment's far end back to that rectangle's
 * border, and finds where two segments meet. Clipping first needs a start inside the rectangle,
 * then lets the end's region code choose the border to cut at. The intersection solves for a
 * fraction along each segment and accepts the point only when both fractions lie in 0..1. Results
 * go out through pointers, which stay untouched when nothing is cut or met.
 */
#include "sim/geometry.h"

#include <cmath>

#include "sim/numeric.h"

int32_t RegionCode(int32_t x, int32_t y, const Rect& rect) {
    const int32_t horizontal = x < rect.Left ? 2 : (x > rect.Right ? 1 : 0);
    const int32_t vertical = y < rect.Top ? 2 : (y > rect.Bottom ? 1 : 0);
    return 4 * horizontal + vertical;
}

namespace {

// The four basic cuts, each computed from the end point as it was read.
void CutBottom(int32_t x0, int32_t y0, const Rect& r, int32_t ex, int32_t ey, int32_t* nx, int32_t* ny) {
    *ny = r.Bottom;
    *nx = WrapAdd(x0, WrapDiv(WrapMul(WrapSub(ex, x0), WrapSub(r.Bottom, y0)), WrapSub(ey, y0)));
}
void CutTop(int32_t x0, int32_t y0, const Rect& r, int32_t ex, int32_t ey, int32_t* nx, int32_t* ny) {
    *ny = r.Top;
    *nx = WrapAdd(x0, WrapDiv(WrapMul(WrapSub(ex, x0), WrapSub(y0, r.Top)), WrapSub(y0, ey)));
}
// The offset is divided before it is applied to the start, so truncation pulls the point towards
// the start.
void CutRight(int32_t x0, int32_t y0, const Rect& r, int32_t ex, int32_t ey, int32_t* nx, int32_t* ny) {
    *nx = r.Right;
    *ny = WrapSub(y0, WrapDiv(WrapMul(WrapSub(y0, ey), WrapSub(r.Right, x0)), WrapSub(ex, x0)));
}
void CutLeft(int32_t x0, int32_t y0, const Rect& r, int32_t ex, int32_t ey, int32_t* nx, int32_t* ny) {
    *nx = r.Left;
    *ny = WrapSub(y0, WrapDiv(WrapMul(WrapSub(y0, ey), WrapSub(x0, r.Left)), WrapSub(x0, ex)));
}

}  // namespace

int32_t ClipSegmentToRect(int32_t x0, int32_t y0, Rect rect, int32_t* px, int32_t* py) {
    const int32_t start_code = RegionCode(x0, y0, rect);
    if (start_code != 0) return 1000 + start_code;
    // Every cut works from this original end, so a second cut at a corner does not build on the
    // first one's rounding.
    const int32_t ex = *px;
    const int32_t ey = *py;
    const int32_t end_code = RegionCode(ex, ey, rect);
    if (end_code == 0) return kClipInside;
    int32_t nx = ex;
    int32_t ny = ey;
    switch (end_code) {
        case 1: CutBottom(x0, y0, rect, ex, ey, &nx, &ny); break;
        case 2: CutTop(x0, y0, rect, ex, ey, &nx, &ny); break;
        case 4: CutRight(x0, y0, rect, ex, ey, &nx, &ny); break;
        case 8: CutLeft(x0, y0, rect, ex, ey, &nx, &ny); break;
        // Past a corner, the horizontal border is tried first. On ScreenRect, (600,400) to
        // (700,500) crosses the bottom at x = 679, beyond 639, so the right cut replaces it with
        // (639,439).
        case 5:
            CutBottom(x0, y0, rect, ex, ey, &nx, &ny);
            if (nx > rect.Right) CutRight(x0, y0, rect, ex, ey, &nx, &ny);
            break;
        case 6:
            CutTop(x0, y0, rect, ex, ey, &nx, &ny);
            if (nx > rect.Right) CutRight(x0, y0, rect, ex, ey, &nx, &ny);
            break;
        case 9:
            CutBottom(x0, y0, rect, ex, ey, &nx, &ny);
            if (nx < rect.Left) CutLeft(x0, y0, rect, ex, ey, &nx, &ny);
            break;
        case 10:
            CutTop(x0, y0, rect, ex, ey, &nx, &ny);
            if (nx < rect.Left) CutLeft(x0, y0, rect, ex, ey, &nx, &ny);
            break;
        default: break;
    }
    *px = nx;
    *py = ny;
    return kClipCut;
}

int32_t IntersectSegments(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t x4,
                          int32_t y4, int32_t* px, int32_t* py) {
    const int32_t den =
        WrapSub(WrapMul(WrapSub(x1, x2), WrapSub(y4, y3)), WrapMul(WrapSub(y1, y2), WrapSub(x4, x3)));
    const int32_t num_a =
        WrapSub(WrapMul(WrapSub(x1, x3), WrapSub(y4, y3)), WrapMul(WrapSub(y1, y3), WrapSub(x4, x3)));
    const int32_t num_b =
        WrapSub(WrapMul(WrapSub(x1, x2), WrapSub(y1, y3)), WrapMul(WrapSub(y1, y2), WrapSub(x1, x3)));
    // Must precede the divisions. Overlapping collinear segments and zero-length ones also end
    // here.
    if (den == 0) return kSegmentsParallel;
    // Narrowing to float can round a ratio just past 1 to exactly 1, which then counts as meeting.
    const float ta = static_cast<float>(static_cast<double>(num_a) / static_cast<double>(den));
    const float tb = static_cast<float>(static_cast<double>(num_b) / static_cast<double>(den));
    // Both ends are inclusive, so touching at an endpoint is a meeting.
    if (ta < 0.0f || ta > 1.0f || tb < 0.0f || tb > 1.0f) return kSegmentsMiss;
    *px = FloorToInt32(static_cast<double>(x1) + 0.5 + static_cast<double>(ta) * WrapSub(x2, x1));
    *py = FloorToInt32(static_cast<double>(y1) + 0.5 + static_cast<double>(ta) * WrapSub(y2, y1));
    return kSegmentsMeet;
}
