// One frame: clear, draw the current screen, read the mouse, turn the player in Play,
// present. Returns 1 when a frame was presented, 0 otherwise.
#pragma once

#include <cstdint>

#include "platform/platform.h"

int32_t FrameDriver();
// FrameDriver in its two halves, for a caller that draws in the same hold of the world
// lock as it handled a message. The drawing needs the world locked; false when the quit
// was requested and nothing was drawn.
bool DrawFrameLocked();
// Presents the drawn frame without the lock; 1 when presented.
int32_t PresentFrame();
extern platform::MouseState MouseState;
