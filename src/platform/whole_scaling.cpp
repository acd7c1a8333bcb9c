#include "platform/whole_scaling.h"

#include <cstddef>
#include <cstring>

#include "platform/platform.h"
#include "platform/xrgb_conversion.h"

namespace {

// K fixed at compile time, so that the widening of a row is vector code.
template <int32_t K>
void WidenRow(const uint32_t* in, int32_t width, uint32_t* out) {
    for (int32_t x = 0; x < width; ++x)
        for (int32_t j = 0; j < K; ++j) out[x * K + j] = in[x];
}

void WidenRowAnyScale(const uint32_t* in, int32_t width, int32_t k, uint32_t* out) {
    switch (k) {
        case 2: WidenRow<2>(in, width, out); return;
        case 3: WidenRow<3>(in, width, out); return;
        case 4: WidenRow<4>(in, width, out); return;
        default:
            for (int32_t x = 0; x < width; ++x)
                for (int32_t j = 0; j < k; ++j) out[x * k + j] = in[x];
    }
}

}  // namespace

void ConvertFrameScaledWhole(const uint8_t* rgb565, int32_t source_pitch, int32_t k, uint8_t* xrgb,
                             int32_t target_pitch, int32_t width) {
    if (width < 1 || width > platform::kMaxFrameWidth) return;
    uint32_t row[platform::kMaxFrameWidth];
    const std::size_t wide_bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(k) * 4;
    for (int32_t y = 0; y < platform::kFrameHeight; ++y) {
        ConvertFrameRowToXrgb8888(rgb565 + static_cast<std::ptrdiff_t>(y) * source_pitch, row, width);
        uint8_t* first = xrgb + static_cast<std::ptrdiff_t>(y) * k * target_pitch;
        if (k == 1) {
            std::memcpy(first, row, static_cast<std::size_t>(width) * 4);
            continue;
        }
        WidenRowAnyScale(row, width, k, reinterpret_cast<uint32_t*>(first));
        for (int32_t j = 1; j < k; ++j) std::memcpy(first + static_cast<std::ptrdiff_t>(j) * target_pitch, first, wide_bytes);
    }
}
