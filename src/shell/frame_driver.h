// One frame: clear, draw the game's screen (game/screen_frame.h), read the mouse and
// finish the frame with it, present. Returns 1 when a frame was presented, 0 otherwise.
#pragma once

#include <cstdint>

#include "platform/platform.h"

int32_t FrameDriver();
// FrameDriver in its two halves, for a caller that handles a message between them;
// false when the quit was requested and nothing was drawn.
bool DrawFrame();
// Presents the drawn frame; 1 when presented.
int32_t PresentFrame();
extern platform::MouseState MouseState;

// How far between the last two ticks a play frame is drawn (when SmoothMotion is on):
// by the time since the last tick on the platform's clock, as the game does, or at a
// fixed alpha (0..1), as tools and tests do by default: alpha 1, the last tick's state.
void BlendFramesByClock();
void BlendFramesFixed(float alpha);
