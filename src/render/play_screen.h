// The play screen: the world around the player, turned so that the player's heading
// points up; the player stays at pixel (320, 240).
#pragma once

#include <cstdint>

#include "sim/geometry.h"

void ViewAngle(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t heading, float* angle);
void WorldToScreen(int32_t x, int32_t y, int32_t* sx, int32_t* sy);
void DrawWorldLine(int32_t wx1, int32_t wy1, int32_t wx2, int32_t wy2, int32_t heading, Rect rect,
                   uint16_t colour, uint8_t* pixels, int32_t pitch);
void DrawPlayScreen();
// The hit points and the message line, drawn by the frame driver after the play screen.
void DrawStatusLines();

extern uint16_t PenColour;
