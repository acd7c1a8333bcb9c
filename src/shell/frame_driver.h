// One frame: clear, draw the current screen, read the mouse, turn the player in Play,
// present. Returns 1 when a frame was presented, 0 otherwise.
#pragma once

#include <cstdint>

#include "shell/platform.h"

int32_t FrameDriver();
extern platform::MouseState MouseState;
