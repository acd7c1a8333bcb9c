#include "render/screen_clip.h"

#include <cmath>

#include "render/frame_width.h"
#include "sim/numeric.h"

namespace {

struct ExactPoint {
    double x, y;
};

// One screen side as a half-plane: the points with sign * (coordinate - limit) <= 0
// are kept. The coordinate is x when vertical, else y.
struct HalfPlane {
    bool vertical;
    double limit;
    double sign;
};
struct HalfPlanes {
    HalfPlane side[4];
};
HalfPlanes FrameHalfPlanes() {
    return {{
        {true, 0.0, -1.0},                                 // left: x >= 0
        {false, 0.0, -1.0},                                // top: y >= 0
        {true, static_cast<double>(FrameRight()), 1.0},  // right: x <= 639 (or wider)
        {false, 479.0, 1.0},                               // bottom: y <= 479
    }};
}

double Beyond(const HalfPlane& h, const ExactPoint& p) { return h.sign * ((h.vertical ? p.x : p.y) - h.limit); }

// The point where segment a-b meets the side's line; the side's own coordinate is set
// exactly, so that later cuts see the point on the border.
ExactPoint MeetSide(const HalfPlane& h, const ExactPoint& a, const ExactPoint& b) {
    if (h.vertical) {
        const double t = (h.limit - a.x) / (b.x - a.x);
        return {h.limit, a.y + t * (b.y - a.y)};
    }
    const double t = (h.limit - a.y) / (b.y - a.y);
    return {a.x + t * (b.x - a.x), h.limit};
}

// Sutherland-Hodgman: one side at a time. Each side adds at most one corner to a
// convex polygon; a triangle without area could zigzag along its line, and keeps
// only what fits.
int CutAtSide(const HalfPlane& h, const ExactPoint* in, int count, ExactPoint* out) {
    int kept = 0;
    for (int i = 0; i < count; ++i) {
        const ExactPoint& a = in[i];
        const ExactPoint& b = in[(i + 1) % count];
        const double da = Beyond(h, a);
        const double db = Beyond(h, b);
        if (da <= 0.0 && kept < kScreenPolygonCapacity) out[kept++] = a;
        if (((da < 0.0 && db > 0.0) || (da > 0.0 && db < 0.0)) && kept < kScreenPolygonCapacity)
            out[kept++] = MeetSide(h, a, b);
    }
    return kept;
}

int32_t RoundOnScreen(double v, int32_t high) {
    const int32_t r = RoundHalfUp(v);
    return r < 0 ? 0 : (r > high ? high : r);
}

}  // namespace

void ClipTriangleToScreen(const int32_t x[3], const int32_t y[3], ScreenPolygon* polygon) {
    ExactPoint a[kScreenPolygonCapacity];
    ExactPoint b[kScreenPolygonCapacity];
    for (int j = 0; j < 3; ++j) a[j] = {static_cast<double>(x[j]), static_cast<double>(y[j])};
    int count = 3;
    ExactPoint* from = a;
    ExactPoint* to = b;
    for (const HalfPlane& h : FrameHalfPlanes().side) {
        count = CutAtSide(h, from, count, to);
        ExactPoint* swap = from;
        from = to;
        to = swap;
    }
    polygon->Count = 0;
    for (int i = 0; i < count; ++i) {
        const int32_t px = RoundOnScreen(from[i].x, FrameRight());
        const int32_t py = RoundOnScreen(from[i].y, 479);
        const int32_t n = polygon->Count;
        if (n > 0 && polygon->X[n - 1] == px && polygon->Y[n - 1] == py) continue;
        if (n > 0 && i == count - 1 && polygon->X[0] == px && polygon->Y[0] == py) continue;
        polygon->X[n] = px;
        polygon->Y[n] = py;
        polygon->Count = n + 1;
    }
}
