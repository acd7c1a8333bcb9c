// The screenshot key: the frame as shown, 640 x 480 (or the wider play frame) before any scaling, saved as a PNG
// named zelvar-YYYYMMDD-HHMMSS.png (-2, -3, ... within one second). The caller's thread
// only copies the frame; a worker thread of its own names, encodes and writes it, so
// neither a frame nor a tick waits for the disk. The log says where each one went.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

// pixels: 480 rows of 640 RGB565 pixels, pitch bytes apart. folder "" is the default,
// screenshots/ in the folder for the player's data. At most kMostShotsWaiting wait for
// the worker; a shot beyond them is dropped (false) and the terminal and the log say so
// (the first time and every hundredth).
constexpr int32_t kMostShotsWaiting = 8;
// width: a wider frame's pixels a row (up to platform::kMaxFrameWidth).
bool SaveScreenshot(const uint8_t* pixels, int32_t pitch, const std::string& folder, int32_t width = 640);
// True: each screenshot is written by SaveScreenshot itself, no worker thread (the
// browser build, which has none).
void WriteScreenshotsAtOnce(bool at_once);
// Waits until every screenshot taken is written (at shutdown and in tests).
void FinishScreenshots();

// How many screenshots were written and how many failed since the start (counts that
// wrap), so that the screen can confirm each one once its file is there.
struct ScreenshotTally {
    uint32_t saved;
    uint32_t failed;
};
ScreenshotTally ScreenshotsWritten();

// The file name for a moment and its number within that second (1, 2, ...).
std::string ScreenshotFileName(const std::tm& when, int32_t number);
// Writes the picture under the first free name of its second in folder (created when
// missing); the full path, or "" with the problem.
std::string WriteScreenshot(const uint16_t* rgb565, const std::tm& when, const std::string& folder,
                            std::string* problem, int32_t width = 640);
