// PNG pictures and the game's RGB565 pixels, for the game's screenshots and the tools'
// pictures alike: one conversion, one encoder, and the file put in place by the atomic
// writer.
#pragma once

#include <cstdint>
#include <string>

#include "sys/atomic_file.h"

namespace sys {

// One RGB565 pixel as 8-bit red, green and blue, widened the way displays do: the top
// bits repeat in the new low ones (31 -> 255, 0 -> 0).
void Rgb565ToRgb(uint16_t pixel, uint8_t rgb[3]);
// 8-bit blue, green and red (a BMP's order) as one RGB565 pixel: the top bits kept.
uint16_t BgrToRgb565(uint8_t blue, uint8_t green, uint8_t red);

// A PNG file's bytes for height rows of width pixels, three bytes each, top row first;
// false when libpng fails.
bool EncodeRgbPng(int32_t width, int32_t height, const uint8_t* rgb, std::string* png);
// The same from RGB565 pixels, rows pitch_pixels apart.
bool EncodeRgb565Png(int32_t width, int32_t height, const uint16_t* pixels, int32_t pitch_pixels, std::string* png);

}  // namespace sys

// Writes an 8-bit RGB picture as a PNG file through the atomic writer (the tools'
// screenshots and maps); false when it cannot be written.
bool WriteRgbPng(const std::string& path, int32_t width, int32_t height, const uint8_t* rgb);
