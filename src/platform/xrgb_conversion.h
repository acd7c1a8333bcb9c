// The frame as displays take it: RGB565 widened to XRGB8888 (0x00RRGGBB), the way
// SDL has always widened it on its way to the screen, so every colour shows as before.
#pragma once

#include <cstdint>

// One colour: each channel scaled down-rounded to 8 bits (31 -> 255, green 63 -> 254).
constexpr uint32_t Rgb565ToXrgb8888(uint16_t c) {
    const uint32_t r = c >> 11, g = (c >> 5) & 63u, b = c & 31u;
    return ((r * 1053u >> 7) << 16) | ((g * 4u + (g * 43u >> 10)) << 8) | (b * 1053u >> 7);
}

// One row of 640 pixels (or of width pixels, up to platform::kMaxFrameWidth).
void ConvertFrameRowToXrgb8888(const uint8_t* rgb565, uint32_t* xrgb, int32_t width = 640);

// A whole 640 x 480 frame (or a wider one), row by row (pitches in bytes); the destination may be
// larger than the frame.
void ConvertFrameToXrgb8888(const uint8_t* rgb565, int32_t source_pitch, uint8_t* xrgb, int32_t target_pitch,
                            int32_t width = 640);
