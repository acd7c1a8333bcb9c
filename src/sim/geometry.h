// Integer segment geometry shared by the simulation and the renderer: 32-bit
// arithmetic, products before truncating divisions, inequalities exactly as written.
#pragma once

#include <cstdint>

#include "base/wrapping.h"

struct Rect {
    int32_t Left;
    int32_t Top;
    int32_t Right;
    int32_t Bottom;
};

constexpr Rect kWorldRect{0, 0, 2999, 2999};
constexpr Rect ScreenRect{0, 0, 639, 479};

constexpr int32_t kClipInside = 0;   // the end already lay inside
constexpr int32_t kClipCut = 4;      // the end was moved onto the border
// 1000 + region code: the start lies outside, nothing changed.

// Region code of (x, y): 4 * horizontal + vertical, each 2 (below the low bound),
// 1 (above the high bound) or 0.
int32_t RegionCode(int32_t x, int32_t y, const Rect& rect);

// Moves the end (*px, *py) of a segment starting inside rect onto rect's border.
int32_t ClipSegmentToRect(int32_t x0, int32_t y0, Rect rect, int32_t* px, int32_t* py);

constexpr int32_t kSegmentsMeet = 0;
constexpr int32_t kSegmentsMiss = 1;
constexpr int32_t kSegmentsParallel = 2;

// Meeting point of segment A (x1,y1)-(x2,y2) and B (x3,y3)-(x4,y4), rounded on A.
int32_t IntersectSegments(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t x4,
                          int32_t y4, int32_t* px, int32_t* py);

// Wrapping 32-bit arithmetic: level data can push values anywhere, and the game's
// arithmetic is two's complement that wraps. One definition serves the game and the
// bot module.
using base::WrapAdd;
using base::WrapDiv;
using base::WrapMul;
using base::WrapSub;
