// Screen drawers of the menu, loss, win and help states, called by the frame driver
// on the cleared frame.
#pragma once

#include <cstdint>

void DrawLostScreen(uint8_t* pixels, int32_t pitch);
void DrawWonScreen(uint8_t* pixels, int32_t pitch);
void DrawMenuScreen(uint8_t* pixels, int32_t pitch);
void DrawHelpScreen(uint8_t* pixels, int32_t pitch);
// The Picture screen: PictureBuffer shown upright.
void DrawPictureScreen(uint8_t* pixels, int32_t pitch);
