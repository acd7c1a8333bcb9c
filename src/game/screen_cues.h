// What the platform is told of the screen shown, so that it never reads the game: the
// pointer is captured in play only, and the pad's buttons follow the screen's layout.
#pragma once

#include <cstdint>

#include "platform/platform.h"

// The pad's layout on the screen a GameState shows, or on the load or settings screen.
platform::PadLayout PadLayoutOfScreen(int32_t game_state);

// Once a pass of the main loop: the screen shown now, told to the platform.
void TellPlatformTheScreen();
