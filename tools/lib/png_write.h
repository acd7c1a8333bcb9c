// Writes an 8-bit RGB picture as a PNG file (the tools' screenshots and maps).
#pragma once

#include <cstdint>
#include <string>

// rgb holds height rows of width pixels, three bytes each, top row first. False when
// the file cannot be written, or the tools were built without libpng.
bool WriteRgbPng(const std::string& path, int32_t width, int32_t height, const uint8_t* rgb);
