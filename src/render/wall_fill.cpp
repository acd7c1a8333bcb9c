#include "render/wall_fill.h"

#include "render/frame_buffer.h"
#include "render/frame_width.h"
#include "render/primitives.h"
#include "render/screen_clip.h"
#include "render/view.h"
#include "sim/geometry.h"
#include "world/world.h"

WallTriangle WallTriangleList[kWallTriangleCapacity];
int32_t LastWallTriangle = -1;

namespace {

constexpr int32_t kSideBits[4] = {kSideLeftBit, kSideTopBit, kSideRightBit, kSideBottomBit};

struct SideSegment {
    int32_t x1, y1, x2, y2;
};
// The frame's right column is 639 at 640 wide, or further right in a wider frame.
SideSegment SideSegmentOf(int32_t side) {
    const int32_t r = FrameRight();
    const SideSegment segments[4] = {
        {0, 0, 0, 479},  // left
        {0, 0, r, 0},    // top
        {r, 0, r, 479},  // right
        {0, 479, r, 479},  // bottom
    };
    return segments[side];
}

// The corners in the order the case table takes them, with their two sides in
// clockwise order around the screen and their vertical and horizontal side.
struct ScreenCorner {
    int32_t x, y;
    int32_t bit;
    int32_t first, second;
    int32_t vertical, horizontal;
};
struct CaseCorners {
    ScreenCorner corner[4];
};
CaseCorners CaseCornersOfFrame() {
    const int32_t r = FrameRight();
    return {{
        {r, 0, kCornerTopRightBit, kSideTop, kSideRight, kSideRight, kSideTop},
        {0, 0, kCornerTopLeftBit, kSideLeft, kSideTop, kSideLeft, kSideTop},
        {0, 479, kCornerBottomLeftBit, kSideBottom, kSideLeft, kSideLeft, kSideBottom},
        {r, 479, kCornerBottomRightBit, kSideRight, kSideBottom, kSideRight, kSideBottom},
    }};
}

// The order in which the corners are tested for CornerMask.
struct CornerPoint {
    int32_t x, y, bit;
};
struct MaskCorners {
    CornerPoint corner[4];
};
MaskCorners MaskCornersOfFrame() {
    const int32_t r = FrameRight();
    return {{
        {0, 0, kCornerTopLeftBit},
        {0, 479, kCornerBottomLeftBit},
        {r, 479, kCornerBottomRightBit},
        {r, 0, kCornerTopRightBit},
    }};
}

int Next(int j) { return (j + 1) % 3; }
int Prev(int j) { return (j + 2) % 3; }

bool OnScreen(int32_t x, int32_t y) { return 0 <= x && x <= FrameRight() && 0 <= y && y <= 479; }
bool StrictlyInside(int32_t x, int32_t y) { return 0 < x && x < FrameRight() && 0 < y && y < 479; }

struct Point {
    int32_t x, y;
};

WallTriangle BlankTriangle() {
    WallTriangle t{};
    for (auto& edge : t.Crossings)
        for (auto& c : edge) c = {kNoCrossing, kNoCrossing};
    return t;
}

void SetVertex(WallTriangle& t, int slot, Point p) {
    t.V[slot].X = p.x;
    t.V[slot].Y = p.y;
}

Point VertexOf(const WallTriangle& t, int slot) { return {t.V[slot].X, t.V[slot].Y}; }

// Appends a final piece (no crossings, matches no row). The list has room for 27
// records; an append that would go past the last one is skipped, so such a
// configuration loses that piece rather than writing outside the list.
void Append(int slot_a, Point a, int slot_b, Point b, int slot_c, Point c) {
    if (LastWallTriangle + 1 >= kWallTriangleCapacity) return;
    WallTriangle piece = BlankTriangle();
    SetVertex(piece, slot_a, a);
    SetVertex(piece, slot_b, b);
    SetVertex(piece, slot_c, c);
    piece.Ready = 1;
    ++LastWallTriangle;
    WallTriangleList[LastWallTriangle] = piece;
}

void ClassifyCorners(WallTriangle& t) {
    t.CornerMask = 0;
    const WallVertex* v = t.V;
    for (const CornerPoint& c : MaskCornersOfFrame().corner) {
        if (EdgeSide(v[0].X, v[0].Y, v[1].X, v[1].Y, c.x, c.y) > 0 &&
            EdgeSide(v[1].X, v[1].Y, v[2].X, v[2].Y, c.x, c.y) > 0 &&
            EdgeSide(v[2].X, v[2].Y, v[0].X, v[0].Y, c.x, c.y) > 0)
            t.CornerMask |= c.bit;
    }
    for (WallVertex& vertex : t.V) vertex.Inside = StrictlyInside(vertex.X, vertex.Y) ? 1 : 0;
}

void FindCrossings(WallTriangle& t) {
    t.Ready = 0;
    if (OnScreen(t.V[0].X, t.V[0].Y) && OnScreen(t.V[1].X, t.V[1].Y) && OnScreen(t.V[2].X, t.V[2].Y)) {
        t.Ready = 1;
        return;
    }
    for (auto& edge : t.Crossings)
        for (auto& c : edge) c = {kNoCrossing, kNoCrossing};
    for (int e = 0; e < 3; ++e) {
        const WallVertex& a = t.V[e];
        const WallVertex& b = t.V[Next(e)];
        for (int s = 0; s < 4; ++s) {
            if (t.V[e].CrossMask & kSideBits[s]) continue;
            const SideSegment side = SideSegmentOf(s);
            int32_t px = 0;
            int32_t py = 0;
            if (IntersectSegments(a.X, a.Y, b.X, b.Y, side.x1, side.y1, side.x2, side.y2, &px, &py) ==
                kSegmentsMeet) {
                t.Crossings[e][s] = {px, py};
                t.V[e].CrossMask |= kSideBits[s];
            }
        }
    }
}

// The classification the case table reads: it stays as steps 3 and 4 left it
// while the rows rewrite the record's vertices.
struct Classification {
    int32_t inside[3];
    int32_t cross_mask[3];
    Crossing crossings[3][4];
    int32_t corner_mask;
};

bool Meets(const Classification& c, int edge, int side) { return (c.cross_mask[edge] & kSideBits[side]) != 0; }
Point X(const Classification& c, int edge, int side) {
    return {c.crossings[edge][side].X, c.crossings[edge][side].Y};
}
bool OnlyInside(const Classification& c, int j) { return c.inside[j] && !c.inside[Next(j)] && !c.inside[Prev(j)]; }
bool OnlyOutside(const Classification& c, int o) { return !c.inside[o] && c.inside[Next(o)] && c.inside[Prev(o)]; }
bool NoneInside(const Classification& c) { return !c.inside[0] && !c.inside[1] && !c.inside[2]; }

// Group A: one vertex inside, both its edges leave through the same side: cut back
// to the vertex and the two exits.
void ApplyGroupA(WallTriangle& t, const Classification& c) {
    for (int s = 0; s < 4; ++s)
        for (int j = 0; j < 3; ++j) {
            if (!OnlyInside(c, j) || !Meets(c, j, s) || !Meets(c, Prev(j), s) || c.corner_mask != 0) continue;
            SetVertex(t, Next(j), X(c, j, s));
            SetVertex(t, Prev(j), X(c, Prev(j), s));
            t.Ready = 1;
        }
}

// Group B: one vertex outside beyond one side: the visible quadrilateral becomes two
// triangles, each outside vertex with its own diagonal.
void ApplyGroupB(WallTriangle& t, const Classification& c) {
    constexpr int kOutsideOrder[3] = {2, 0, 1};
    for (int s = 0; s < 4; ++s)
        for (int o : kOutsideOrder) {
            if (!OnlyOutside(c, o) || !Meets(c, Prev(o), s) || !Meets(c, o, s) || c.corner_mask != 0) continue;
            if (o == 2) {
                Append(0, VertexOf(t, 0), 1, X(c, 1, s), 2, X(c, 2, s));
                SetVertex(t, 2, X(c, 1, s));
            } else if (o == 0) {
                Append(1, VertexOf(t, 1), 2, X(c, 2, s), 0, X(c, 0, s));
                SetVertex(t, 0, X(c, 2, s));
            } else {
                Append(0, VertexOf(t, 0), 1, X(c, 0, s), 2, X(c, 1, s));
                SetVertex(t, 1, X(c, 1, s));
            }
            t.Ready = 1;
        }
}

// Group C: no vertex inside, a screen corner inside, one edge cutting it off: the
// corner's tip becomes the triangle.
void ApplyGroupC(WallTriangle& t, const Classification& c) {
    const CaseCorners corners = CaseCornersOfFrame();
    constexpr int kEdgeOrder[3] = {0, 2, 1};
    for (int e : kEdgeOrder)
        for (const ScreenCorner& corner : corners.corner) {
            if (!NoneInside(c) || !Meets(c, e, corner.vertical) || !Meets(c, e, corner.horizontal) ||
                (c.corner_mask & corner.bit) == 0)
                continue;
            SetVertex(t, e, X(c, e, corner.vertical));
            SetVertex(t, Next(e), X(c, e, corner.horizontal));
            SetVertex(t, Prev(e), {corner.x, corner.y});
            t.Ready = 1;
        }
}

// Group D: one vertex inside, one corner inside, its edges leaving through the
// corner's two sides: the quadrilateral up to the corner becomes two triangles.
void ApplyGroupD(WallTriangle& t, const Classification& c) {
    const CaseCorners corners = CaseCornersOfFrame();
    for (int j = 0; j < 3; ++j)
        for (const ScreenCorner& corner : corners.corner) {
            const int f = j;
            const int bk = Prev(j);
            const int op = Next(j);
            if (!OnlyInside(c, j) || c.corner_mask != corner.bit || !Meets(c, f, corner.first) ||
                !Meets(c, bk, corner.second) || Meets(c, op, corner.first) || Meets(c, op, corner.second))
                continue;
            Append(j, X(c, bk, corner.second), Next(j), X(c, f, corner.first), Prev(j), {corner.x, corner.y});
            SetVertex(t, Next(j), X(c, f, corner.first));
            SetVertex(t, Prev(j), X(c, bk, corner.second));
            t.Ready = 1;
        }
}

// Group E: one vertex outside beyond a corner that lies inside the triangle: the
// visible pentagon becomes three triangles.
void ApplyGroupE(WallTriangle& t, const Classification& c) {
    const CaseCorners corners = CaseCornersOfFrame();
    constexpr int kOutsideOrder[3] = {2, 0, 1};
    for (int o : kOutsideOrder)
        for (const ScreenCorner& corner : corners.corner) {
            const int f = o;
            const int bk = Prev(o);
            const int op = Next(o);
            if (!OnlyOutside(c, o) || c.corner_mask != corner.bit || !Meets(c, bk, corner.first) ||
                !Meets(c, f, corner.second) || Meets(c, op, corner.first) || Meets(c, op, corner.second))
                continue;
            Append(Next(o), {corner.x, corner.y}, Prev(o), X(c, f, corner.second), o, X(c, bk, corner.first));
            Append(Next(o), VertexOf(t, Next(o)), Prev(o), X(c, bk, corner.first), o, X(c, f, corner.second));
            SetVertex(t, o, X(c, bk, corner.first));
            t.Ready = 1;
        }
}

// Group F: one vertex inside whose opposite edge cuts a corner off: a fan of three
// triangles around the inside vertex.
void ApplyGroupF(WallTriangle& t, const Classification& c) {
    const CaseCorners corners = CaseCornersOfFrame();
    for (int j = 0; j < 3; ++j)
        for (const ScreenCorner& corner : corners.corner) {
            const int f = j;
            const int bk = Prev(j);
            const int op = Next(j);
            if (!OnlyInside(c, j) || c.corner_mask != 0 || !Meets(c, f, corner.first) ||
                !Meets(c, bk, corner.second) || !Meets(c, op, corner.first) || !Meets(c, op, corner.second))
                continue;
            const Point vj = VertexOf(t, j);
            Append(j, vj, Next(j), X(c, f, corner.first), Prev(j), X(c, op, corner.first));
            Append(j, vj, Next(j), X(c, op, corner.first), Prev(j), X(c, op, corner.second));
            SetVertex(t, Next(j), X(c, op, corner.second));
            SetVertex(t, Prev(j), X(c, bk, corner.second));
            t.Ready = 1;
        }
}

// Group G: no vertex inside, the two edges at one tip both cross the corner region:
// the band across the screen becomes two triangles.
void ApplyGroupG(WallTriangle& t, const Classification& c) {
    const CaseCorners corners = CaseCornersOfFrame();
    for (int tip = 0; tip < 3; ++tip)
        for (const ScreenCorner& corner : corners.corner) {
            const int f = tip;
            const int bk = Prev(tip);
            const int op = Next(tip);
            if (!NoneInside(c) || c.corner_mask != 0 || !Meets(c, f, corner.first) ||
                !Meets(c, f, corner.second) || !Meets(c, bk, corner.first) || !Meets(c, bk, corner.second) ||
                c.cross_mask[op] != 0)
                continue;
            Append(tip, X(c, f, corner.second), Next(tip), X(c, f, corner.first), Prev(tip),
                   X(c, bk, corner.second));
            SetVertex(t, tip, X(c, f, corner.first));
            SetVertex(t, Next(tip), X(c, bk, corner.first));
            SetVertex(t, Prev(tip), X(c, bk, corner.second));
            t.Ready = 1;
        }
}

// Whether all three vertices lie beyond one and the same side of the screen (x < 0,
// x > the right column, y < 0 or y > 479), within -16384..16383. There the side and intersection
// tests compute without overflow and round a meeting point by far less than the one
// unit that separates the triangle from the screen, so they find no screen corner
// inside it and no crossing of a screen side: its classification stays blank.
bool BeyondOneSide(const WallTriangle& t) {
    bool left = true, above = true, right = true, below = true, in_range = true;
    for (const WallVertex& v : t.V) {
        left = left && v.X < 0;
        right = right && v.X > FrameRight();
        above = above && v.Y < 0;
        below = below && v.Y > 479;
        in_range = in_range && -16384 <= v.X && v.X <= 16383 && -16384 <= v.Y && v.Y <= 16383;
    }
    return in_range && (left || right || above || below);
}

// Every row of every group is tested on the record's classification, and every
// row that matches is applied in table order.
void ApplyCaseTable(int32_t k) {
    WallTriangle& t = WallTriangleList[k];
    // Every row asks for at least one crossing of a screen side, so a record whose
    // edges cross none (a piece, or a triangle wholly on the screen) matches no row.
    if ((t.V[0].CrossMask | t.V[1].CrossMask | t.V[2].CrossMask) == 0) return;
    Classification c{};
    for (int j = 0; j < 3; ++j) {
        c.inside[j] = t.V[j].Inside;
        c.cross_mask[j] = t.V[j].CrossMask;
        for (int s = 0; s < 4; ++s) c.crossings[j][s] = t.Crossings[j][s];
    }
    c.corner_mask = t.CornerMask;
    ApplyGroupA(t, c);
    ApplyGroupB(t, c);
    ApplyGroupC(t, c);
    ApplyGroupD(t, c);
    ApplyGroupE(t, c);
    ApplyGroupF(t, c);
    ApplyGroupG(t, c);
}

// Twice the triangle's signed area, in 64 bits: the seeds' corners may lie far apart.
int64_t DoubleArea(const int32_t x[3], const int32_t y[3]) {
    return (static_cast<int64_t>(x[1]) - x[0]) * (static_cast<int64_t>(y[2]) - y[0]) -
           (static_cast<int64_t>(y[1]) - y[0]) * (static_cast<int64_t>(x[2]) - x[0]);
}

bool HasArea(const WallTriangle& t) {
    const int32_t x[3] = {t.V[0].X, t.V[1].X, t.V[2].X};
    const int32_t y[3] = {t.V[0].Y, t.V[1].Y, t.V[2].Y};
    return DoubleArea(x, y) != 0;
}

bool HasArea(const ScreenPolygon& polygon) {
    int64_t twice = 0;
    for (int32_t i = 0; i < polygon.Count; ++i) {
        const int32_t j = (i + 1) % polygon.Count;
        twice += static_cast<int64_t>(polygon.X[i]) * polygon.Y[j] - static_cast<int64_t>(polygon.X[j]) * polygon.Y[i];
    }
    return twice != 0;
}

void AppendFan(const ScreenPolygon& polygon) {
    for (int32_t i = 1; i + 1 < polygon.Count; ++i)
        Append(0, {polygon.X[0], polygon.Y[0]}, 1, {polygon.X[i], polygon.Y[i]}, 2,
               {polygon.X[i + 1], polygon.Y[i + 1]});
}

// A seed that pokes out of the screen in a way the table has no row for (a long wall
// right across the view, a vertex on the border, a screen corner the rows do not
// expect, the whole screen inside one triangle) would leave a hole in the wall. Its
// on-screen part is filled instead as a fan of pieces over the clipped polygon, with
// the same filler as every other piece, so the seams look alike.
void AppendUncoveredPart(const int32_t x[3], const int32_t y[3]) {
    if (DoubleArea(x, y) == 0) return;  // nothing to fill
    ScreenPolygon polygon;
    ClipTriangleToScreen(x, y, &polygon);
    AppendFan(polygon);
}

// Where a wall corner lands exactly on a screen corner, the crossings of both edges at
// that vertex fall on the corner itself, and a row can match and still cut the seed
// down to pieces of no area: the seed's record and the pieces first..last its rows
// appended. Then the seed's on-screen part, if it has any area, is filled as a fan
// too; the flat pieces stay as the rows made them.
void AppendPartOfFlatPieces(int32_t seed, int32_t first, int32_t last, const int32_t x[3], const int32_t y[3]) {
    if (HasArea(WallTriangleList[seed])) return;
    for (int32_t k = first; k <= last; ++k)
        if (HasArea(WallTriangleList[k])) return;
    ScreenPolygon polygon;
    ClipTriangleToScreen(x, y, &polygon);
    if (HasArea(polygon)) AppendFan(polygon);
}

}  // namespace

int32_t EdgeSide(int32_t ax, int32_t ay, int32_t bx, int32_t by, int32_t px, int32_t py) {
    return WrapSub(WrapMul(WrapSub(bx, ax), WrapSub(py, ay)), WrapMul(WrapSub(by, ay), WrapSub(px, ax)));
}

namespace {

void BuildFromScreen(const int32_t corner_x[4], const int32_t corner_y[4], bool pass_over_beyond) {
    constexpr int A = 0, B = 1, C = 2, D = 3;
    constexpr int kSeeds[2][3] = {{A, B, D}, {B, C, D}};
    for (int k = 0; k < 2; ++k) {
        WallTriangle t = BlankTriangle();
        for (int j = 0; j < 3; ++j) SetVertex(t, j, {corner_x[kSeeds[k][j]], corner_y[kSeeds[k][j]]});
        WallTriangleList[k] = t;
    }
    LastWallTriangle = 1;
    // A seed wholly beyond one side of the screen keeps its blank classification: no
    // vertex inside, no corner inside, no crossing, not ready; and no row matches it.
    bool beyond[2] = {false, false};
    if (pass_over_beyond) {
        for (int k = 0; k < 2; ++k) beyond[k] = BeyondOneSide(WallTriangleList[k]);
    }
    for (int k = 0; k < 2; ++k)
        if (!beyond[k]) ClassifyCorners(WallTriangleList[k]);
    for (int k = 0; k < 2; ++k)
        if (!beyond[k]) FindCrossings(WallTriangleList[k]);
    // The list grows while the pass runs; appended pieces match no row (they cross
    // no side), so each seed's pieces follow the ones of the seed before.
    int32_t last_piece[2];
    for (int k = 0; k < 2; ++k) {
        if (!beyond[k]) ApplyCaseTable(k);
        last_piece[k] = LastWallTriangle;
    }
    // A seed that no row made ready is filled from its clipped polygon, and so is one
    // whose rows left only pieces of no area.
    for (int k = 0; k < 2; ++k) {
        if (beyond[k]) continue;
        int32_t x[3], y[3];
        for (int j = 0; j < 3; ++j) {
            x[j] = corner_x[kSeeds[k][j]];
            y[j] = corner_y[kSeeds[k][j]];
        }
        const int32_t first_piece = k == 0 ? 2 : last_piece[0] + 1;
        if (WallTriangleList[k].Ready == 0)
            AppendUncoveredPart(x, y);
        else  // a seed on the screen is its own on-screen part: flat only if that is
            AppendPartOfFlatPieces(k, first_piece, last_piece[k], x, y);
    }
}

}  // namespace

void BuildWallTrianglesFromScreen(const int32_t corner_x[4], const int32_t corner_y[4]) {
    BuildFromScreen(corner_x, corner_y, false);
}

void BuildWallTriangles(const Wall& wall) {
    const int32_t left = wall.Left;
    const int32_t top = wall.Top;
    const int32_t right = wall.Right;
    const int32_t bottom = wall.Bottom;
    int32_t x[4];
    int32_t y[4];
    WorldToScreen(left, top, &x[0], &y[0]);
    WorldToScreen(right, top, &x[1], &y[1]);
    WorldToScreen(right, bottom, &x[2], &y[2]);
    WorldToScreen(left, bottom, &x[3], &y[3]);
    BuildFromScreen(x, y, true);
}

void DrawWall(int32_t i) {
    if (i < 0 || i >= kWallCapacity || video_buffer == nullptr) return;
    BuildWallTriangles(Walls[i]);
    for (int32_t k = 0; k <= LastWallTriangle; ++k) {
        const WallTriangle& t = WallTriangleList[k];
        if (t.Ready == 0) continue;
        PenColour = i == Doors[0].WallA ? MarkColour : WallColour;
        FillTriangle(t.V[0].X, t.V[0].Y, t.V[1].X, t.V[1].Y, t.V[2].X, t.V[2].Y, PenColour, video_buffer,
                     FramePitchNow());
    }
}
