/*
 * Hands the picture to libpng row by row, or only reports to stderr when built without
 * ZELVAR_HAVE_PNG.
 */
#include "png_write.h"

#include <cstdio>

#ifdef ZELVAR_HAVE_PNG
#include <png.h>
#endif

bool WriteRgbPng(const std::string& path, int32_t width, int32_t height, const uint8_t* rgb) {
#ifdef ZELVAR_HAVE_PNG
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png == nullptr ? nullptr : png_create_info_struct(png);
    // libpng reports an error by jumping back to this setjmp, so a failure in any call below also
    // ends in this cleanup. It needs both structures made first.
    if (png == nullptr || info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int32_t y = 0; y < height; ++y) {
        // Widening y first keeps the offset from overflowing 32 bits.
        png_write_row(png, const_cast<png_bytep>(rgb + static_cast<std::size_t>(y) * width * 3));
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Buffered bytes may reach the disk only now, so a failed close counts as a failed write.
    return std::fclose(f) == 0;
#else
    (void)path, (void)width, (void)height, (void)rgb;
    std::fprintf(stderr, "built without libpng: no PNG pictures\n");
    return false;
#endif
}
