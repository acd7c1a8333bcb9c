// The width of the frame being drawn: 640 for every screen but the play screen, which
// a wider view ([video] view_width) draws up to 854 pixels wide at the same 480 rows.
// Rows lie FramePitchNow() bytes apart in video_buffer; everything that clips to the
// screen clips to this width.
#pragma once

#include <cstdint>

#include "sim/geometry.h"

constexpr int32_t kMaxFrameWidth = 854;

namespace frame_width_detail {
extern int32_t Width;
}
inline int32_t FrameWidth() { return frame_width_detail::Width; }
inline int32_t FrameRight() { return FrameWidth() - 1; }
inline int32_t FramePitchNow() { return FrameWidth() * 2; }
// The whole frame as a clipping rectangle (ScreenRect at 640).
Rect FrameClipRect();
// Clamped to 640 .. kMaxFrameWidth.
void SetFrameWidth(int32_t width);

// While one lives, frames are drawn `width` wide (tests and tools).
class FrameWidthScope {
public:
    explicit FrameWidthScope(int32_t width);
    ~FrameWidthScope();
    FrameWidthScope(const FrameWidthScope&) = delete;
    FrameWidthScope& operator=(const FrameWidthScope&) = delete;

private:
    int32_t saved_;
};
