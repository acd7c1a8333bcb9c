#include "render/edge_marks.h"

#include <algorithm>
#include <cmath>

#include "render/frame_buffer.h"
#include "render/frame_width.h"
#include "render/primitives.h"

EdgeSpot EdgeSpotToward(int32_t cx, int32_t cy, int32_t tx, int32_t ty, int32_t inset) {
    const double left = inset, top = inset;
    const double right = FrameRight() - inset, bottom = kScreenHeight - 1 - inset;
    const double dx = static_cast<double>(tx) - cx;
    const double dy = static_cast<double>(ty) - cy;
    const double length = std::hypot(dx, dy);
    EdgeSpot spot{false, tx, ty, 0.0, -1.0};
    if (length > 0.0) {
        spot.ux = dx / length;
        spot.uy = dy / length;
    }
    if (left <= tx && tx <= right && top <= ty && ty <= bottom) return spot;
    spot.beyond = true;
    // The share of the way to the point at which the line leaves the shrunk frame; the
    // player's pixel lies inside it.
    double t = 1.0;
    if (dx > 0.0) t = std::min(t, (right - cx) / dx);
    if (dx < 0.0) t = std::min(t, (left - cx) / dx);
    if (dy > 0.0) t = std::min(t, (bottom - cy) / dy);
    if (dy < 0.0) t = std::min(t, (top - cy) / dy);
    t = std::max(t, 0.0);
    spot.x = static_cast<int32_t>(std::lround(std::clamp(cx + t * dx, left, right)));
    spot.y = static_cast<int32_t>(std::lround(std::clamp(cy + t * dy, top, bottom)));
    return spot;
}

void DrawEdgeArrow(const EdgeSpot& spot, int32_t size, uint16_t colour) {
    if (video_buffer == nullptr) return;
    const double back_x = spot.x - spot.ux * size;
    const double back_y = spot.y - spot.uy * size;
    const double half = size * 0.5;
    const auto x1 = static_cast<int32_t>(std::lround(back_x - spot.uy * half));
    const auto y1 = static_cast<int32_t>(std::lround(back_y + spot.ux * half));
    const auto x2 = static_cast<int32_t>(std::lround(back_x + spot.uy * half));
    const auto y2 = static_cast<int32_t>(std::lround(back_y - spot.ux * half));
    // The arrow lies within the inset frame's margin, so the filler's clipping keeps it whole.
    FillTriangle(spot.x, spot.y, x1, y1, x2, y2, colour, video_buffer, FramePitchNow());
}

uint16_t DimmedColour(uint16_t colour, int32_t share) {
    const int32_t s = std::clamp(share, 0, 256);
    const int32_t r = ((colour >> 11) & 31) * s / 256;
    const int32_t g = ((colour >> 5) & 63) * s / 256;
    const int32_t b = (colour & 31) * s / 256;
    return static_cast<uint16_t>((r << 11) | (g << 5) | b);
}
