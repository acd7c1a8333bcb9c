/*
 * Turns pixel rows into a PNG held in memory, and can put the result in a file. Both encoders
 * share Encode and differ only in the function that supplies a row. WriteRgbPng touches the disk
 * only after encoding has succeeded, so an encoding failure leaves an existing file alone.
 */
#include "sys/png_file.h"

#include <png.h>

#include <cstdio>
#include <vector>

namespace sys {
namespace {

void Append(png_structp png, png_bytep data, png_size_t length) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

// Passed because libpng would otherwise use its own flush, which takes the output pointer for a
// FILE, and here it is a string.
void NoFlush(png_structp) {}

// Encodes height rows that row(y, buffer) fills, three bytes a pixel.
template <typename RowFill>
bool Encode(int32_t width, int32_t height, RowFill row, std::string* out) {
    out->clear();
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png == nullptr ? nullptr : png_create_info_struct(png);
    // Made before setjmp because longjmp runs no destructors; keep objects that need one out of
    // the code after it.
    std::vector<uint8_t> buffer(static_cast<std::size_t>(width) * 3);
    // libpng reports an error by jumping back here with a nonzero value, so failures to set up and
    // to encode share one cleanup. After such a jump *out may hold part of a picture.
    if (png == nullptr || info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, out, Append, NoFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int32_t y = 0; y < height; ++y) png_write_row(png, row(y, buffer.data()));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

// Repeats the top bits in the low ones so that full scale stays full: 31 becomes 248 | 7 = 255,
// where the shift alone would stop at 248.
void Rgb565ToRgb(uint16_t pixel, uint8_t rgb[3]) {
    const uint32_t r = (pixel >> 11) & 31, g = (pixel >> 5) & 63, b = pixel & 31;
    rgb[0] = static_cast<uint8_t>((r << 3) | (r >> 2));
    rgb[1] = static_cast<uint8_t>((g << 2) | (g >> 4));
    rgb[2] = static_cast<uint8_t>((b << 3) | (b >> 2));
}

// Drops the low bits, so 200 in red is stored as 25 and comes back as 206. A pixel widened by
// Rgb565ToRgb returns unchanged.
uint16_t BgrToRgb565(uint8_t blue, uint8_t green, uint8_t red) {
    return static_cast<uint16_t>(((red >> 3) << 11) | ((green >> 2) << 5) | (blue >> 3));
}

// Rows must lie packed with no padding, three bytes a pixel; they are handed to libpng in place,
// leaving the row buffer unused.
bool EncodeRgbPng(int32_t width, int32_t height, const uint8_t* rgb, std::string* png) {
    return Encode(
        width, height,
        [&](int32_t y, uint8_t*) { return const_cast<png_bytep>(rgb + static_cast<std::size_t>(y) * width * 3); },
        png);
}

bool EncodeRgb565Png(int32_t width, int32_t height, const uint16_t* pixels, int32_t pitch_pixels, std::string* png) {
    return Encode(
        width, height,
        [&](int32_t y, uint8_t* buffer) {
            // The pitch counts pixels, not bytes, and may exceed the width: with a pitch of 700,
            // row 2 starts at pixel 1400.
            const uint16_t* line = pixels + static_cast<std::ptrdiff_t>(y) * pitch_pixels;
            for (int32_t x = 0; x < width; ++x) Rgb565ToRgb(line[x], buffer + static_cast<std::size_t>(x) * 3);
            return buffer;
        },
        png);
}

}  // namespace sys

bool WriteRgbPng(const std::string& path, int32_t width, int32_t height, const uint8_t* rgb) {
    std::string png, problem;
    // An encoding failure returns false without a message; only a failed write is explained on the
    // terminal.
    if (!sys::EncodeRgbPng(width, height, rgb, &png)) return false;
    if (sys::WriteFileAtomically(path, png, &problem) == sys::WriteResult::Written) return true;
    std::fprintf(stderr, "%s: %s\n", path.c_str(), problem.c_str());
    return false;
}
