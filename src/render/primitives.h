// Drawing primitives over a pixel array given by its base address and its pitch in
// bytes. They refuse any point off the frame (640 x 480, or
// wider: render/frame_width.h) and allocate nothing.
#pragma once

#include <cstdint>

#include "sim/geometry.h"

// Note the order: both x bounds, then both y bounds. 0 when refused, 1 otherwise.
int32_t FillRect(int32_t x1, int32_t x2, int32_t y1, int32_t y2, uint16_t colour, uint8_t* pixels, int32_t pitch);
// Bresenham from (x1, y1) to (x2, y2), both ends stored. 0 when refused.
int32_t DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint16_t colour, uint8_t* pixels, int32_t pitch);
void DrawClippedLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, Rect rect, uint16_t colour, uint8_t* pixels,
                     int32_t pitch);
// Base (xa, y0)-(xb, y0), apex (xc, yc). 0 refused, 2 an edge without length, 1 drawn.
int32_t FillFlatTriangle(int32_t xa, int32_t y0, int32_t xc, int32_t yc, int32_t xb, uint16_t colour,
                         uint8_t* pixels, int32_t pitch);
int32_t FillTriangle(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint16_t colour,
                     uint8_t* pixels, int32_t pitch);
