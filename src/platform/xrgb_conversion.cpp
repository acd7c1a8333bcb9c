#include "platform/xrgb_conversion.h"

#include <cstring>

#include "platform/platform.h"

namespace {

// A fixed-length row, so that the compiler turns it into vector code.
template <int32_t Width>
void ConvertFixedRow(const uint8_t* rgb565, uint32_t* xrgb) {
    uint16_t in[Width];
    std::memcpy(in, rgb565, sizeof in);
    for (int32_t x = 0; x < Width; ++x) xrgb[x] = Rgb565ToXrgb8888(in[x]);
}

void ConvertRow(const uint8_t* source, uint8_t* target, int32_t width) {
    uint32_t out[platform::kMaxFrameWidth];
    ConvertFrameRowToXrgb8888(source, out, width);
    std::memcpy(target, out, static_cast<std::size_t>(width) * 4);
}

int32_t Bounded(int32_t width) { return width < 0 ? 0 : (width > platform::kMaxFrameWidth ? platform::kMaxFrameWidth : width); }

}  // namespace

void ConvertFrameRowToXrgb8888(const uint8_t* rgb565, uint32_t* xrgb, int32_t width) {
    if (width == platform::kFrameWidth) return ConvertFixedRow<platform::kFrameWidth>(rgb565, xrgb);
    const int32_t n = Bounded(width);
    for (int32_t x = 0; x < n; ++x)
        xrgb[x] = Rgb565ToXrgb8888(static_cast<uint16_t>(rgb565[2 * x] | (rgb565[2 * x + 1] << 8)));
}

void ConvertFrameToXrgb8888(const uint8_t* rgb565, int32_t source_pitch, uint8_t* xrgb, int32_t target_pitch,
                            int32_t width) {
    const int32_t n = Bounded(width);
    for (int32_t row = 0; row < platform::kFrameHeight; ++row)
        ConvertRow(rgb565 + static_cast<std::ptrdiff_t>(row) * source_pitch,
                   xrgb + static_cast<std::ptrdiff_t>(row) * target_pitch, n);
}
