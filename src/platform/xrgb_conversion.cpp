/*
 * Widens RGB565 pixels to 32-bit ones a row at a time; the whole-frame version passes each row
 * through a local buffer and copies it out as bytes.
 */
#include "platform/xrgb_conversion.h"

#include <cstring>

#include "platform/platform.h"

namespace {

// A fixed-length row, so that the compiler turns it into vector code.
void ConvertRow(const uint8_t* source, uint8_t* target) {
    uint32_t out[platform::kFrameWidth];
    ConvertFrameRowToXrgb8888(source, out);
    std::memcpy(target, out, sizeof out);
}

}  // namespace

void ConvertFrameRowToXrgb8888(const uint8_t* rgb565, uint32_t* xrgb) {
    uint16_t in[platform::kFrameWidth];
    // Copied rather than read through a cast pointer, so the source needs no 2-byte alignment;
    // pixels are taken in the machine's own byte order.
    std::memcpy(in, rgb565, sizeof in);
    for (int32_t x = 0; x < platform::kFrameWidth; ++x) xrgb[x] = Rgb565ToXrgb8888(in[x]);
}

void ConvertFrameToXrgb8888(const uint8_t* rgb565, int32_t source_pitch, uint8_t* xrgb, int32_t target_pitch) {
    for (int32_t row = 0; row < platform::kFrameHeight; ++row)
        ConvertRow(rgb565 + static_cast<std::ptrdiff_t>(row) * source_pitch,
                   xrgb + static_cast<std::ptrdiff_t>(row) * target_pitch);
}
