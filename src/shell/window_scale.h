// The size of the game's window when it is not full screen: the largest whole multiple
// of 640 x 480 that fits the usable desktop area, so every game pixel is a square of
// whole screen pixels; never smaller than 640 x 480.
#pragma once

#include <cstdint>

constexpr int32_t WholeWindowScale(int32_t usable_width, int32_t usable_height) {
    const int32_t by_width = usable_width / 640;
    const int32_t by_height = usable_height / 480;
    const int32_t scale = by_width < by_height ? by_width : by_height;
    return scale < 1 ? 1 : scale;
}
