// The width each frame is drawn at: the play screen at the view's width ([video]
// view_width, auto asking the platform what fills the display), every other screen at
// 640. The platform is told, so that it shows the frame with its own aspect.
#pragma once

#include <cstdint>

// The play screen's width under the view options now.
int32_t PlayFrameWidth();
// Sets the drawing's and the platform's frame for the screen shown (the game's state).
void ChooseFrameWidth(bool play_screen);
