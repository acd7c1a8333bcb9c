#include "render/frame_buffer.h"
#include "game/screens.h"
#include "world/picture.h"

void DrawPictureScreen(uint8_t* pixels, int32_t pitch) {
    for (int32_t y = 0; y < kScreenHeight; ++y)
        for (int32_t x = 0; x < kScreenWidth; ++x)
            StorePixel(pixels, pitch, x, y, PictureBuffer[(kScreenHeight - 1 - y) * kScreenWidth + x]);
}
