// The menu without a mouse: the arrow keys move the highlight between the buttons of
// the main menu or of the exit confirmation, Return presses the highlighted one. The
// highlight is the one the mouse's hover moves, so either can pick up where the other
// left off.
#pragma once

#include <cstdint>

// The highlight one button back (step -1) or on (+1) in screen order, top to bottom,
// then left to right, stopping at the ends; disabled buttons are passed over. With no
// enabled button highlighted, any step lights the first enabled one.
void MoveHighlight(int32_t step);
// Presses the highlighted button; with none highlighted, lights the first enabled one.
void PressHighlighted();
