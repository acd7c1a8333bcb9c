// Where the 640 x 480 frame goes on a player's display: scaled with its aspect kept and
// centred, black bars filling the rest; which frame pixel a point of the window is;
// and the size of the game's window when it is not full screen.
#pragma once

#include <cstdint>

struct FrameRect {
    int32_t x, y, w, h;
};

// The largest rectangle of the frame's aspect that fits an output of the given size,
// centred in it. With whole_multiples, the largest whole multiple of the frame that
// fits (every frame pixel the same size); an output smaller than the frame still
// shows all of it, shrunk.
// frame_w: the frame's width (the play screen may be wider than 640).
FrameRect PlaceFrame(int32_t output_w, int32_t output_h, bool whole_multiples = false, int32_t frame_w = 640);

// The frame pixel under window point (wx, wy) of a window whose frame lies at rect;
// false for a point in the bars around it.
bool WindowPointToFrame(const FrameRect& rect, int32_t wx, int32_t wy, int32_t* fx, int32_t* fy,
                        int32_t frame_w = 640);

// The frame width that fills a display of this size at 480 rows: 480 w / h rounded to
// the nearest pixel and up to an even one (16:9 gives 854, 16:10 768), kept within
// 640 .. platform::kMaxFrameWidth; 640 for a size that is none.
int32_t FillingWidthFor(int32_t display_w, int32_t display_h);

struct WindowSize {
    int32_t w, h;
};

// The game's window: the largest 4:3 size whose window, with the borders the window
// manager adds, fits the desktop's usable area; never below 640 x 480, so that a
// desktop smaller than that still shows the whole frame. With whole_multiples, or a
// most_scale above 0 (the largest multiple the player wants), the largest whole
// multiple of 640 x 480 instead, so that every frame pixel is the same size.
WindowSize FitWindow(int32_t usable_w, int32_t usable_h, int32_t border_w, int32_t border_h,
                     int32_t most_scale = 0, bool whole_multiples = false);
