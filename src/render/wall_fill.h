// Walls on the play screen: each wall box is turned with the view, cut into two
// triangles, and every triangle that pokes out of the screen is replaced by up to
// three pieces that lie on it, chosen from a fixed table of configurations. A
// triangle the table has no row for, or whose rows leave only pieces of no area (a
// wall corner exactly on a screen corner), is cut to the screen instead and its
// on-screen part filled as a fan of pieces, so that no visible part of a wall is ever
// missing.
#pragma once

#include <cstdint>

#include "tovik/tovik_records.h"

// Screen sides with their bits; crossings are stored per edge in this side order.
constexpr int32_t kSideLeft = 0;
constexpr int32_t kSideTop = 1;
constexpr int32_t kSideRight = 2;
constexpr int32_t kSideBottom = 3;
constexpr int32_t kSideLeftBit = 1;
constexpr int32_t kSideTopBit = 2;
constexpr int32_t kSideRightBit = 4;
constexpr int32_t kSideBottomBit = 8;

// Screen corner bits in CornerMask.
constexpr int32_t kCornerTopLeftBit = 1;      // (0, 0)
constexpr int32_t kCornerBottomLeftBit = 2;   // (0, 479)
constexpr int32_t kCornerBottomRightBit = 4;  // (639, 479)
constexpr int32_t kCornerTopRightBit = 8;     // (639, 0)

// A crossing that was not found holds this point; no rule ever reads one.
constexpr int32_t kNoCrossing = 8888;

struct WallVertex {
    int32_t X;
    int32_t Y;
    int32_t CrossMask;  // sides met by this vertex's own edge (to the next vertex)
    int32_t Inside;     // 1 when strictly inside the screen
};

struct Crossing {
    int32_t X;
    int32_t Y;
};

// One work triangle. Edge j runs from V[j] to V[(j + 1) % 3].
struct WallTriangle {
    WallVertex V[3];
    Crossing Crossings[3][4];  // [edge][side L, T, R, B]
    int32_t Ready;             // 1 when the triangle is to be filled
    int32_t CornerMask;        // screen corners strictly inside the triangle
};

constexpr int kWallTriangleCapacity = 27;

// Rebuilt for every wall: records 0 and 1 are the wall's two triangles, later
// records are pieces appended by the case table, then the fan pieces of a triangle
// that no row made ready or whose rows made only pieces of no area.
extern WallTriangle WallTriangleList[kWallTriangleCapacity];
extern int32_t LastWallTriangle;

// Inner side test of P against the directed edge A-B, in wrapping 32-bit arithmetic.
int32_t EdgeSide(int32_t ax, int32_t ay, int32_t bx, int32_t by, int32_t px, int32_t py);

// Seeds the list from the box's four screen corners A, B, C, D (clockwise from the
// top-left of the world box), classifies both triangles and cuts them to the screen:
// by the case table, or, where no row applies or the rows' pieces have no area, as the
// fan of the clipped triangle.
void BuildWallTrianglesFromScreen(const int32_t corner_x[4], const int32_t corner_y[4]);
// The same for a wall box: its corners are placed with the view transform first. A
// seed lying wholly beyond one side of the screen is left with the blank
// classification that the full steps would give it, without running them.
void BuildWallTriangles(const Wall& wall);
// Builds and fills wall i; the wall of door 0's WallA is drawn in MarkColour.
void DrawWall(int32_t i);
