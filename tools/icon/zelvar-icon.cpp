// zelvar-icon: cuts a square out of one of the game's pictures (scrNNN.bmp) and writes
// it as a PNG icon of the given size: the desktop icons are the game's own art.
//
//   zelvar-icon PICTURE.bmp LEFT TOP SIDE SIZE OUT.png
//
// Each icon pixel is the mean of the picture pixels it covers; where the icon is
// larger than the square, a pixel repeats (the pictures are drawn in whole pixels).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "sys/png_file.h"

namespace {

constexpr int32_t kWidth = 640;
constexpr int32_t kHeight = 480;
constexpr long kPixelDataOffset = 54;

// The picture as RGB rows, top row first (the file keeps BGR rows bottom up).
bool ReadPicture(const char* path, std::vector<uint8_t>* rgb) {
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) return false;
    std::vector<uint8_t> bgr(static_cast<std::size_t>(kWidth) * kHeight * 3);
    const bool whole = std::fseek(file, kPixelDataOffset, SEEK_SET) == 0 &&
                       std::fread(bgr.data(), 1, bgr.size(), file) == bgr.size();
    std::fclose(file);
    if (!whole) return false;
    rgb->resize(bgr.size());
    for (int32_t y = 0; y < kHeight; ++y) {
        const uint8_t* from = &bgr[static_cast<std::size_t>(kHeight - 1 - y) * kWidth * 3];
        uint8_t* to = &(*rgb)[static_cast<std::size_t>(y) * kWidth * 3];
        for (int32_t x = 0; x < kWidth; ++x) {
            to[3 * x] = from[3 * x + 2];
            to[3 * x + 1] = from[3 * x + 1];
            to[3 * x + 2] = from[3 * x];
        }
    }
    return true;
}

// The picture pixels [first, last) along one side that icon pixel i of size covers.
void Covered(int32_t i, int32_t side, int32_t size, int32_t* first, int32_t* last) {
    *first = i * side / size;
    *last = ((i + 1) * side + size - 1) / size;
    if (*last <= *first) *last = *first + 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 7) {
        std::fprintf(stderr, "usage: zelvar-icon PICTURE.bmp LEFT TOP SIDE SIZE OUT.png\n");
        return 2;
    }
    const int32_t left = std::atoi(argv[2]), top = std::atoi(argv[3]);
    const int32_t side = std::atoi(argv[4]), size = std::atoi(argv[5]);
    if (side < 1 || size < 1 || size > 1024 || left < 0 || top < 0 || left + side > kWidth || top + side > kHeight) {
        std::fprintf(stderr, "zelvar-icon: the square must lie inside the 640 x 480 picture, the size 1..1024\n");
        return 2;
    }
    std::vector<uint8_t> picture;
    if (!ReadPicture(argv[1], &picture)) {
        std::fprintf(stderr, "zelvar-icon: cannot read the picture %s\n", argv[1]);
        return 1;
    }
    std::vector<uint8_t> icon(static_cast<std::size_t>(size) * size * 3);
    for (int32_t y = 0; y < size; ++y) {
        int32_t y0, y1;
        Covered(y, side, size, &y0, &y1);
        for (int32_t x = 0; x < size; ++x) {
            int32_t x0, x1;
            Covered(x, side, size, &x0, &x1);
            uint32_t sum[3] = {0, 0, 0};
            for (int32_t py = y0; py < y1; ++py) {
                for (int32_t px = x0; px < x1; ++px) {
                    const uint8_t* p = &picture[(static_cast<std::size_t>(top + py) * kWidth + left + px) * 3];
                    for (int c = 0; c < 3; ++c) sum[c] += p[c];
                }
            }
            const uint32_t count = static_cast<uint32_t>((y1 - y0) * (x1 - x0));
            for (int c = 0; c < 3; ++c)
                icon[(static_cast<std::size_t>(y) * size + x) * 3 + c] = static_cast<uint8_t>((sum[c] + count / 2) / count);
        }
    }
    if (!WriteRgbPng(argv[6], size, size, icon.data())) {
        std::fprintf(stderr, "zelvar-icon: cannot write %s\n", argv[6]);
        return 1;
    }
    return 0;
}
