// Any bytes as the picture file scr001.bmp: LoadPicture must convert every whole pixel
// the file holds and nothing more and fail on a short file; the F2 re-show reads the
// same bytes as scr-01.bmp while no picture is loaded. An input whose header gives the
// size of a whole picture is also stretched to that size (its bytes repeated): it must
// load, load again without reading the file, and show upright on the picture screen
// (checked only then, as drawing does not depend on the bytes).
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "fuzz_support.h"
#include "game/screens.h"
#include "world/game_state.h"
#include "world/picture.h"

namespace {

constexpr size_t kPixelOffset = 54;
constexpr size_t kPixels = 640 * 480;
constexpr size_t kFullFileBytes = kPixelOffset + 3 * kPixels;

uint16_t Rgb565(uint8_t blue, uint8_t green, uint8_t red) {
    return static_cast<uint16_t>(((red & 0xF8) << 8) | ((green & 0xFC) << 3) | (blue >> 3));
}

// Pixels the file holds in whole, converted; the rest of the buffer stays zero.
void CheckConverted(const uint8_t* file, size_t size) {
    const size_t whole = size > kPixelOffset ? (size - kPixelOffset) / 3 : 0;
    const size_t shown = whole < kPixels ? whole : kPixels;
    for (size_t i = 0; i < shown; ++i) {
        const uint8_t* p = file + kPixelOffset + 3 * i;
        FUZZ_CHECK(PictureBuffer[i] == Rgb565(p[0], p[1], p[2]));
    }
    static const uint16_t kBlack[kPixels] = {};
    FUZZ_CHECK(std::memcmp(PictureBuffer + shown, kBlack, (kPixels - shown) * sizeof(uint16_t)) == 0);
}

void CheckScreenUpright() {
    std::memset(video_buffer, 0, kFrameBytes);
    DrawPictureScreen(video_buffer, kFramePitch);
    for (int32_t y = 0; y < kScreenHeight; y += 7) {
        for (int32_t x = 0; x < kScreenWidth; ++x) {
            FUZZ_CHECK(LoadPixel(video_buffer, kFramePitch, x, y) == PictureBuffer[(479 - y) * 640 + x]);
        }
    }
}

// "BM" and a file size field of a whole 640 x 480 picture.
bool HeaderClaimsFullSize(const uint8_t* data, size_t size) {
    if (size < 6 || data[0] != 'B' || data[1] != 'M') return false;
    const uint32_t claimed = data[2] | data[3] << 8 | data[4] << 16 | static_cast<uint32_t>(data[5]) << 24;
    return claimed == kFullFileBytes;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::MakeWorkDir();
    const fuzz::InWorkDir here;
    fuzz::UseExactFrame();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::InWorkDir here;
    ResetPictures();
    std::remove("scr-01.bmp");
    fuzz::WriteBytes("scr001.bmp", data, size);

    const int32_t result = LoadPicture(1);
    FUZZ_CHECK(result == (size >= kFullFileBytes ? 0 : kPictureFailed));
    FUZZ_CHECK(LoadedPicture == (result == 0 ? 1 : -1));
    CheckConverted(data, size);

    // F2 with no picture loaded: the name made from -1.
    fuzz::WriteBytes("scr-01.bmp", data, size);
    ResetPictures();
    GameState = Menu;
    ReshowPicture();
    FUZZ_CHECK(GameState == Picture);
    CheckConverted(data, size);

    if (HeaderClaimsFullSize(data, size)) {
        // The input repeated, by doubling what is already there.
        static uint8_t full[kFullFileBytes];
        size_t filled = size < kFullFileBytes ? size : kFullFileBytes;
        std::memcpy(full, data, filled);
        while (filled < kFullFileBytes) {
            const size_t more = filled < kFullFileBytes - filled ? filled : kFullFileBytes - filled;
            std::memcpy(full + filled, full, more);
            filled += more;
        }
        fuzz::WriteBytes("scr001.bmp", full, kFullFileBytes);
        ResetPictures();
        FUZZ_CHECK(LoadPicture(1) == 0);
        FUZZ_CHECK(LoadedPicture == 1);
        CheckConverted(full, kFullFileBytes);
        // The loaded number is not read again.
        std::remove("scr001.bmp");
        FUZZ_CHECK(LoadPicture(1) == 0);
        FUZZ_CHECK(LoadPicture(2) == kPictureFailed);
        FUZZ_CHECK(LoadedPicture == 1);
        CheckScreenUpright();
    }
    return 0;
}
