// The plain wall touch and shot path tests: every wall, every edge, every character,
// in the order the game specifies, with nothing passed over.
#pragma once

#include <cstdint>

#include "equivalence_support.h"
#include "sim/collision.h"
#include "sim/geometry.h"

namespace equivalence {

// Tests characters, taken as octagons, against wall edges and shot paths by trying all the pairs.
// PlainWallFlags places the octagon at a character's next position and reports which part of the
// move touches a wall. PlainClipPathToWalls and PlainFindActorHit both shorten the ShotPath they
// are given through PlainAccept, so whichever runs second sees the end left by the first.
struct PlainOctagon {
    int32_t x[8];
    int32_t y[8];
};

// Corners run from the smallest y round through larger x, so corner k and (k + 1) % 8 bound one
// side. With r = 10 and d = 7 the first two are (cx, cy - 10) and (cx + 7, cy - 7).
inline PlainOctagon OctagonAt(int32_t cx, int32_t cy, int32_t r, int32_t d) {
    return PlainOctagon{
        {cx, WrapAdd(cx, d), WrapAdd(cx, r), WrapAdd(cx, d), cx, WrapSub(cx, d), WrapSub(cx, r), WrapSub(cx, d)},
        {WrapSub(cy, r), WrapSub(cy, d), cy, WrapAdd(cy, d), WrapAdd(cy, r), WrapAdd(cy, d), cy, WrapSub(cy, d)}};
}

inline bool PlainTouchesWalls(const PlainOctagon& o) {
    for (int32_t w = 0; w <= LastWall; ++w) {
        const Wall& wall = Walls[w];
        const int32_t edges[4][4] = {{wall.Left, wall.Top, wall.Right, wall.Top},
                                     {wall.Left, wall.Bottom, wall.Right, wall.Bottom},
                                     {wall.Left, wall.Top, wall.Left, wall.Bottom},
                                     {wall.Right, wall.Top, wall.Right, wall.Bottom}};
        for (int k = 0; k < 8; ++k) {
            for (const auto& e : edges) {
                int32_t hx = 0, hy = 0;
                if (IntersectSegments(o.x[k], o.y[k], o.x[(k + 1) % 8], o.y[(k + 1) % 8], e[0], e[1], e[2], e[3],
                                      &hx, &hy) == kSegmentsMeet)
                    return true;
            }
        }
    }
    return false;
}

// Bit 1 means the full move touches a wall, 4 that moving in y alone does, and 8 that moving in x
// alone does. Heading 45 with just the x move blocked gives 1 + 8 = 9.
inline int32_t PlainWallFlags(int32_t i) {
    const Actor& a = Actors[i];
    int32_t flags = PlainTouchesWalls(OctagonAt(a.NextX, a.NextY, a.Radius, a.Diagonal)) ? 1 : 0;
    if (flags == 1 && a.Heading % 90 != 0) {
        if (PlainTouchesWalls(OctagonAt(a.X, a.NextY, a.Radius, a.Diagonal))) flags |= 4;
        if (PlainTouchesWalls(OctagonAt(a.NextX, a.Y, a.Radius, a.Diagonal))) flags |= 8;
    } else {
        // Bits 4 and 8 are set together without testing when nothing is touched (12) or the
        // heading is a multiple of 90 (13), so they have to be read together with bit 1.
        flags |= 12;
    }
    return flags;
}

inline bool PlainAccept(ShotPath& p, int32_t hx, int32_t hy) {
    const int32_t length = WrapAdd(Magnitude(WrapSub(p.EndX, p.StartX)), Magnitude(WrapSub(p.EndY, p.StartY)));
    // Refuses a point farther from the end than the start is, and accepts a tie. On a path from
    // (0,0) to (10,0), a hit at (4,0) compares 10 with 6 and becomes the new end.
    if (length < WrapAdd(Magnitude(WrapSub(p.EndX, hx)), Magnitude(WrapSub(p.EndY, hy)))) return false;
    p.EndX = hx;
    p.EndY = hy;
    return true;
}

inline bool PlainClipPathToWalls(ShotPath& p) {
    bool cut = false;
    for (int32_t w = 0; w <= LastWall; ++w) {
        const Wall& wall = Walls[w];
        for (int32_t y : {wall.Top, wall.Bottom}) {
            // Ends on different sides of y also guarantee that EndY and StartY differ, so the
            // division below can't be by zero. The test reads the end as already shortened by
            // earlier edges.
            if ((p.EndY < y) == (p.StartY < y)) continue;
            // From (0,0) to (10,20) with y = 10, ix is 10 * 10 / 20 = 5 and an accepted path then
            // ends at (5,10).
            const int32_t ix = WrapAdd(
                p.StartX, WrapDiv(WrapMul(WrapSub(p.EndX, p.StartX), WrapSub(y, p.StartY)), WrapSub(p.EndY, p.StartY)));
            if (wall.Left <= ix && ix <= wall.Right && PlainAccept(p, ix, y)) cut = true;
        }
        for (int32_t x : {wall.Left, wall.Right}) {
            if ((p.EndX < x) == (p.StartX < x)) continue;
            const int32_t iy = WrapSub(
                p.StartY, WrapDiv(WrapMul(WrapSub(p.StartY, p.EndY), WrapSub(p.StartX, x)), WrapSub(p.StartX, p.EndX)));
            if (wall.Top <= iy && iy <= wall.Bottom && PlainAccept(p, x, iy)) cut = true;
        }
    }
    return cut;
}

// Returns the last actor whose outline meets the path, or -1. Since each accepted hit shortens the
// path, an actor further along it no longer meets it, whatever the index order.
inline int32_t PlainFindActorHit(ShotPath& p, int32_t skip) {
    int32_t hit = -1;
    for (int32_t j = 0; j <= LastActor; ++j) {
        if (j == skip) continue;
        const Actor& a = Actors[j];
        const PlainOctagon o = OctagonAt(a.X, a.Y, a.Radius, a.Diagonal);
        // Starting from the current end gives PlainAccept a defined point even if the intersection
        // call were to leave these unwritten.
        int32_t hx = p.EndX, hy = p.EndY;
        for (int k = 0; k < 8; ++k) {
            if (IntersectSegments(o.x[k], o.y[k], o.x[(k + 1) % 8], o.y[(k + 1) % 8], p.StartX, p.StartY, p.EndX,
                                  p.EndY, &hx, &hy) != kSegmentsMeet)
                continue;
            PlainAccept(p, hx, hy);
            hit = j;
        }
    }
    return hit;
}

}  // namespace equivalence
