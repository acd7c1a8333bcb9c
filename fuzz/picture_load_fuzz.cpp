// LoadPicture alone, on short files (bytes up to a few rows) as scr001.bmp: it must
// fail, keep every whole pixel the file holds converted and touch nothing after the
// last of them. Only the rows the file can reach are checked, so a run costs little.
#include <cstdint>
#include <cstring>

#include "fuzz_support.h"
#include "world/picture.h"

namespace {

constexpr size_t kPixelOffset = 54;
constexpr size_t kRowPixels = 640;
constexpr size_t kPixels = 640 * 480;
constexpr size_t kFullFileBytes = kPixelOffset + 3 * kPixels;
constexpr uint16_t kUntouched = 0xA5A5;

uint16_t Rgb565(uint8_t blue, uint8_t green, uint8_t red) {
    return static_cast<uint16_t>(((red & 0xF8) << 8) | ((green & 0xFC) << 3) | (blue >> 3));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::MakeWorkDir();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size >= kFullFileBytes) return -1;  // a whole picture is the picture target's
    const fuzz::InWorkDir here;
    fuzz::WriteBytes("scr001.bmp", data, size);
    const size_t whole = size > kPixelOffset ? (size - kPixelOffset) / 3 : 0;
    // The rows that hold a pixel of the file, and the row after them.
    const size_t rows = whole / kRowPixels + 2;
    const size_t checked = rows * kRowPixels < kPixels ? rows * kRowPixels : kPixels;
    for (size_t i = 0; i < checked; ++i) PictureBuffer[i] = kUntouched;
    LoadedPicture = -1;

    FUZZ_CHECK(LoadPicture(1) == kPictureFailed);
    FUZZ_CHECK(LoadedPicture == -1);
    for (size_t i = 0; i < whole; ++i) {
        const uint8_t* p = data + kPixelOffset + 3 * i;
        FUZZ_CHECK(PictureBuffer[i] == Rgb565(p[0], p[1], p[2]));
    }
    for (size_t i = whole; i < checked; ++i) FUZZ_CHECK(PictureBuffer[i] == kUntouched);
    return 0;
}
