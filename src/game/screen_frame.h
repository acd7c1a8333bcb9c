// What a frame shows of the game. The frame driver clears the frame, draws the screen,
// reads the mouse and finishes the frame with what it read.
#pragma once

#include <cstdint>

// The current screen on the cleared frame; a play screen blends the last two ticks by
// blend (0..1).
void DrawScreen(float blend);
// In play, the status lines and the player turned by the mouse's movement; then, over
// every screen, the note of the save F9 restores (not over the load and settings
// screens) and the notice.
void FinishFrame(int32_t mouse_dx);
