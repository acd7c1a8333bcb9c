// The script's checks of the game: "expect ..." against the world, the log and the
// frame, and the screenshots of "shot".
#pragma once

#include <cstdint>
#include <string>

#include "replay_progress.h"
#include "script_reader.h"

// An expect command that looks at the world or the log (not at a frame); a mismatch
// fails the replay.
void CheckNow(const Command& expect, ReplayProgress* progress);
// Where the last frame differs from text drawn in white by the game's font at (x, y):
// every pixel of a letter's cell must be white exactly where the glyph is set. Empty
// when the text is there.
std::string TextMismatch(int32_t x, int32_t y, const std::string& cp1251);
// The last frame as a PNG file; false when it cannot be written.
bool WriteShot(const std::string& path);
