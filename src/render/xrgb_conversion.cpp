/*
 * Converts a frame from 16-bit RGB565 to 32-bit XRGB row by row, with a separate byte pitch for
 * each image.
 */
#include "render/xrgb_conversion.h"

#include <cstring>

#include "render/frame_buffer.h"

namespace {

// A fixed-length row, so that the compiler turns it into vector code.
void ConvertRow(const uint8_t* source, uint8_t* target) {
    uint16_t in[kScreenWidth];
    uint32_t out[kScreenWidth];
    // Going through memcpy lets both byte pointers have any alignment; row padding is neither read
    // nor written.
    std::memcpy(in, source, sizeof in);
    for (int32_t x = 0; x < kScreenWidth; ++x) out[x] = Rgb565ToXrgb8888(in[x]);
    std::memcpy(target, out, sizeof out);
}

}  // namespace

void ConvertFrameToXrgb8888(const uint8_t* rgb565, int32_t source_pitch, uint8_t* xrgb, int32_t target_pitch) {
    for (int32_t row = 0; row < kScreenHeight; ++row)
        ConvertRow(rgb565 + static_cast<std::ptrdiff_t>(row) * source_pitch,
                   xrgb + static_cast<std::ptrdiff_t>(row) * target_pitch);
}
