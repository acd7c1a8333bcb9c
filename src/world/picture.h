// Full-screen pictures "scrNNN.bmp": 640 x 480, 24 bits, pixel data at byte 54.
#pragma once

#include <cstdint>

constexpr int32_t kPictureFailed = 99;

// The last picture read, RGB565, in the file's row order (first row = bottom row).
extern uint16_t PictureBuffer[640 * 480];
extern int32_t LoadedPicture;  // -1 at program start
// 1 while the picture screen shows a picture brought back with F2 from the menu: SPACE
// then returns to the menu, as that picture's orders were carried out long ago.
extern int32_t PictureReshown;

// 0 when picture n is in PictureBuffer (read now or already there), 99 on failure.
int32_t LoadPicture(int32_t n);
// F2 in the menu: reads the last picture again and switches to Picture if it opens.
void ReshowPicture();
void ResetPictures();
