#include "sim/collision.h"

#include <algorithm>

#include "sim/geometry.h"
#include "world/world.h"

Octagon MakeOctagon(int32_t cx, int32_t cy, int32_t radius, int32_t diagonal) {
    const int32_t r = radius;
    const int32_t d = diagonal;
    return Octagon{
        {cx, WrapAdd(cx, d), WrapAdd(cx, r), WrapAdd(cx, d), cx, WrapSub(cx, d), WrapSub(cx, r), WrapSub(cx, d)},
        {WrapSub(cy, r), WrapSub(cy, d), cy, WrapAdd(cy, d), WrapAdd(cy, r), WrapAdd(cy, d), cy, WrapSub(cy, d)},
    };
}

Octagon ActorOctagon(const Actor& actor) { return MakeOctagon(actor.X, actor.Y, actor.Radius, actor.Diagonal); }

namespace {

// Bounding box of the points tested together, and whether every coordinate lies where
// the intersection test's products cannot overflow: there, integer boxes at least one
// unit apart never meet, since its rounding moves a meeting point by far less than that.
struct Box {
    int32_t Left;
    int32_t Top;
    int32_t Right;
    int32_t Bottom;
    bool Exact;
};

constexpr int32_t kExactLimit = 16000;  // coordinate spans up to 32000: 2 * 32000^2 < 2^31

constexpr bool InExactRange(int32_t v) { return v >= -kExactLimit && v <= kExactLimit; }

Box OctagonBox(const Octagon& o) {
    Box box{o.X[0], o.Y[0], o.X[0], o.Y[0], true};
    for (int k = 0; k < 8; ++k) {
        box.Left = std::min(box.Left, o.X[k]);
        box.Right = std::max(box.Right, o.X[k]);
        box.Top = std::min(box.Top, o.Y[k]);
        box.Bottom = std::max(box.Bottom, o.Y[k]);
        box.Exact = box.Exact && InExactRange(o.X[k]) && InExactRange(o.Y[k]);
    }
    return box;
}

Box SpanBox(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    return Box{std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1),
               InExactRange(x0) && InExactRange(y0) && InExactRange(x1) && InExactRange(y1)};
}

bool BoxesApart(const Box& a, const Box& b) {
    return a.Exact && b.Exact &&
           (a.Right < b.Left || b.Right < a.Left || a.Bottom < b.Top || b.Bottom < a.Top);
}

// Whether a wall edge meets any edge of the octagon. Edges that cannot reach the
// octagon's box are passed over, so a wall enclosing a character costs little.
bool WallEdgeMeetsOctagon(const Octagon& o, const Box& octagon_box, int32_t x3, int32_t y3, int32_t x4, int32_t y4) {
    if (BoxesApart(octagon_box, SpanBox(x3, y3, x4, y4))) return false;
    for (int k = 0; k < 8; ++k) {
        int32_t hx = 0;
        int32_t hy = 0;
        if (IntersectSegments(o.X[k], o.Y[k], o.X[(k + 1) & 7], o.Y[(k + 1) & 7], x3, y3, x4, y4, &hx, &hy) ==
            kSegmentsMeet)
            return true;
    }
    return false;
}

int32_t WrapAbs(int32_t v) { return v < 0 ? WrapSub(0, v) : v; }

}  // namespace

bool OctagonTouchesWalls(const Octagon& octagon) {
    // Only whether some wall is touched matters, so the order of the edge tests is free.
    const Box box = OctagonBox(octagon);
    for (int32_t w = 0; w <= LastWall; ++w) {
        const Wall& wall = Walls[w];
        if (BoxesApart(box, SpanBox(wall.Left, wall.Top, wall.Right, wall.Bottom))) continue;
        if (WallEdgeMeetsOctagon(octagon, box, wall.Left, wall.Top, wall.Right, wall.Top) ||
            WallEdgeMeetsOctagon(octagon, box, wall.Left, wall.Bottom, wall.Right, wall.Bottom) ||
            WallEdgeMeetsOctagon(octagon, box, wall.Left, wall.Top, wall.Left, wall.Bottom) ||
            WallEdgeMeetsOctagon(octagon, box, wall.Right, wall.Top, wall.Right, wall.Bottom))
            return true;
    }
    return false;
}

bool AcceptPathCut(ShotPath& path, int32_t hx, int32_t hy) {
    const int32_t length =
        WrapAdd(WrapAbs(WrapSub(path.EndX, path.StartX)), WrapAbs(WrapSub(path.EndY, path.StartY)));
    const int32_t to_candidate = WrapAdd(WrapAbs(WrapSub(path.EndX, hx)), WrapAbs(WrapSub(path.EndY, hy)));
    if (length < to_candidate) return false;
    path.EndX = hx;
    path.EndY = hy;
    return true;
}

namespace {

// Crossing of the horizontal line y = line_y, inside left..right.
bool CutAtHorizontal(ShotPath& p, int32_t line_y, int32_t left, int32_t right) {
    if ((p.EndY < line_y) == (p.StartY < line_y)) return false;
    const int32_t ix = WrapAdd(
        p.StartX, WrapDiv(WrapMul(WrapSub(p.EndX, p.StartX), WrapSub(line_y, p.StartY)), WrapSub(p.EndY, p.StartY)));
    if (ix < left || ix > right) return false;
    return AcceptPathCut(p, ix, line_y);
}

// Crossing of the vertical line x = line_x, inside top..bottom.
bool CutAtVertical(ShotPath& p, int32_t line_x, int32_t top, int32_t bottom) {
    if ((p.EndX < line_x) == (p.StartX < line_x)) return false;
    const int32_t iy = WrapSub(
        p.StartY, WrapDiv(WrapMul(WrapSub(p.StartY, p.EndY), WrapSub(p.StartX, line_x)), WrapSub(p.StartX, p.EndX)));
    if (iy < top || iy > bottom) return false;
    return AcceptPathCut(p, line_x, iy);
}

}  // namespace

bool ClipPathToWalls(ShotPath& path) {
    bool cut = false;
    for (int32_t w = 0; w <= LastWall; ++w) {
        const Wall& wall = Walls[w];
        // Each test sees the end left by the ones before it.
        if (CutAtHorizontal(path, wall.Top, wall.Left, wall.Right)) cut = true;
        if (CutAtHorizontal(path, wall.Bottom, wall.Left, wall.Right)) cut = true;
        if (CutAtVertical(path, wall.Left, wall.Top, wall.Bottom)) cut = true;
        if (CutAtVertical(path, wall.Right, wall.Top, wall.Bottom)) cut = true;
    }
    return cut;
}

int32_t FindActorHit(ShotPath& path, int32_t skip_index) {
    int32_t hit = -1;
    for (int32_t j = 0; j <= LastActor; ++j) {
        if (j == skip_index) continue;
        const Octagon octagon = ActorOctagon(Actors[j]);
        if (BoxesApart(OctagonBox(octagon), SpanBox(path.StartX, path.StartY, path.EndX, path.EndY))) continue;
        int32_t hx = path.EndX;
        int32_t hy = path.EndY;
        for (int k = 0; k < 8; ++k) {
            const int32_t met = IntersectSegments(octagon.X[k], octagon.Y[k], octagon.X[(k + 1) & 7],
                                                  octagon.Y[(k + 1) & 7], path.StartX, path.StartY, path.EndX,
                                                  path.EndY, &hx, &hy);
            if (met != kSegmentsMeet) continue;
            AcceptPathCut(path, hx, hy);
            hit = j;
        }
    }
    return hit;
}
