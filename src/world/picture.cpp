/*
 * Reads numbered bitmaps from the data files into one shared RGB565 buffer. Both ways in use the
 * same path builder and pixel reader: LoadPicture skips the disk when the wanted number is already
 * the loaded one, while ReshowPicture opens the file again, switches the game to the picture
 * screen and notes an event. LoadPicture leaves GameState alone.
 */
#include "world/picture.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "sys/file_places.h"
#include "sys/png_file.h"
#include "world/game_state.h"
#include "sys/regular_file.h"
#include "world/tick_events.h"

uint16_t PictureBuffer[640 * 480] = {};
int32_t LoadedPicture = -1;
int32_t PictureReshown = 0;

namespace {

constexpr int32_t kPicturePixels = 640 * 480;
constexpr long kPixelDataOffset = 54;  // the two bitmap headers, never examined
constexpr int32_t kRowBytes = 640 * 3;

// "scr%03d.bmp" among the data files; -1 gives "scr-01.bmp".
std::string PicturePath(int32_t n) {
    char name[32];
    std::snprintf(name, sizeof name, "scr%03d.bmp", static_cast<int>(n));
    return places::DataFile(name);
}

// Converts the pixel data into PictureBuffer from its first pixel on. Returns false at
// the first short read; every whole pixel before it is kept.
bool ReadPixels(std::FILE* file) {
    if (std::fseek(file, kPixelDataOffset, SEEK_SET) != 0) return false;
    uint8_t row[kRowBytes];
    // first is the buffer index of the row's first pixel: the file's third row starts at 1280.
    for (int32_t first = 0; first < kPicturePixels; first += 640) {
        const std::size_t got = std::fread(row, 1, sizeof row, file);
        // Three bytes make a pixel, so a read that stops after 1000 bytes gives 333 pixels and the
        // odd byte is dropped.
        const std::size_t whole_pixels = got / 3;
        for (std::size_t i = 0; i < whole_pixels; ++i)
            PictureBuffer[first + i] = sys::BgrToRgb565(row[3 * i], row[3 * i + 1], row[3 * i + 2]);
        if (got < sizeof row) return false;
    }
    return true;
}

}  // namespace

int32_t LoadPicture(int32_t n) {
    // The range keeps the number at the three digits the file name has room for.
    if (n < 1 || n > 999) return kPictureFailed;
    if (n == LoadedPicture) return 0;
    std::FILE* file = OpenRegularStreamForReading(PicturePath(n).c_str());
    if (file == nullptr) return kPictureFailed;
    const bool complete = ReadPixels(file);
    std::fclose(file);
    if (!complete) return kPictureFailed;
    // Recorded only after a full read, so a number that failed is read again at the next call.
    LoadedPicture = n;
    return 0;
}

void ReshowPicture() {
    std::FILE* file = OpenRegularStreamForReading(PicturePath(LoadedPicture).c_str());
    if (file == nullptr) return;
    (void)ReadPixels(file);
    std::fclose(file);
    GameState = Picture;
    PictureReshown = 1;
    NoteTickEvent(TickEventKind::Picture, LoadedPicture);
}

void ResetPictures() {
    std::memset(PictureBuffer, 0, sizeof PictureBuffer);
    LoadedPicture = -1;
    PictureReshown = 0;
}
