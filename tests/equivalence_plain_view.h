// The view transform's own steps for every point: angle, float distance, sine, cosine,
// about the player's pixel of the frame and view in force; and a wall's seeds placed
// with them.
#pragma once

#include <cmath>
#include <cstdint>

#include "render/frame_buffer.h"
#include "render/frame_width.h"
#include "render/view.h"
#include "render/view_options.h"
#include "render/wall_fill.h"
#include "sim/geometry.h"
#include "sim/numeric.h"

namespace equivalence {

inline void PlainPlaceOnScreen(int32_t x, int32_t y, int32_t heading, int32_t* sx, int32_t* sy) {
    const Actor& player = ViewedPlayer();
    const int32_t dx = WrapSub(x, player.X);
    const int32_t dy = WrapSub(y, player.Y);
    float r = 0.0f;
    ViewAngle(0, 0, dx, dy, heading, &r);
    const double ddx = static_cast<double>(dx);
    const double ddy = static_cast<double>(dy);
    const float distance = static_cast<float>(std::sqrt(ddx * ddx + ddy * ddy));
    const double theta = static_cast<double>(360.0f - r) * kDegToRad;
    const double cx = static_cast<double>(FrameWidth() / 2);
    const double cy = static_cast<double>(kScreenHeight / 2 + AheadRows(CurrentViewOptions().ahead));
    *sx = FloorToInt32(std::sin(theta) * static_cast<double>(distance) + 0.5 + cx);
    *sy = FloorToInt32(0.5 - std::cos(theta) * static_cast<double>(distance) + cy);
}

inline void PlainWorldToScreen(int32_t x, int32_t y, int32_t* sx, int32_t* sy) {
    PlainPlaceOnScreen(x, y, ViewedPlayer().Heading, sx, sy);
}

inline void PlainBuildWall(const Wall& w) {
    int32_t x[4], y[4];
    PlainWorldToScreen(w.Left, w.Top, &x[0], &y[0]);
    PlainWorldToScreen(w.Right, w.Top, &x[1], &y[1]);
    PlainWorldToScreen(w.Right, w.Bottom, &x[2], &y[2]);
    PlainWorldToScreen(w.Left, w.Bottom, &x[3], &y[3]);
    BuildWallTrianglesFromScreen(x, y);
}

}  // namespace equivalence
