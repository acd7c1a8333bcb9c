// The part of a triangle that lies on the screen, as a convex polygon with whole-pixel
// corners: what a wall piece must cover when the wall's case table has no row for it.
#pragma once

#include <cstdint>

// A triangle cut by the four screen sides has at most seven corners.
constexpr int kScreenPolygonCapacity = 7;

struct ScreenPolygon {
    int32_t Count;  // 0 when nothing of the triangle lies on the screen
    int32_t X[kScreenPolygonCapacity];
    int32_t Y[kScreenPolygonCapacity];
};

// Cuts the triangle (x[0], y[0]), (x[1], y[1]), (x[2], y[2]) at the screen's borders
// (0..639 or the wider frame's last column, 0..479, border included), keeping the triangle's order of corners. The cut
// is made on the exact edges and rounded half up once at the end, as the segment
// intersection rounds its meeting points; corners that round onto their neighbour are
// dropped. Any input is accepted, however far off the screen.
void ClipTriangleToScreen(const int32_t x[3], const int32_t y[3], ScreenPolygon* polygon);
