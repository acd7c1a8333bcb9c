// Reading and writing whole save files. A save is written to a temporary file beside
// its place (named after the process), flushed to disk and renamed over the old one, so a crash or a full disk
// never leaves half a save where the last whole one was.
#pragma once

#include <string>

#include "world/save_format.h"

// The file's bytes; a missing file, something else in its place, or one larger than any
// save gives its problem and leaves *bytes empty.
SaveProblem ReadSaveFile(const std::string& path, std::string* bytes);

// Replaces path with bytes as one step; on failure the old file stays as it was and
// *error holds the system's reason.
bool WriteSaveFile(const std::string& path, const std::string& bytes, std::string* error);

// The level file's checksum, or false when it cannot be read.
bool LevelFileChecksum(const std::string& path, uint64_t* checksum);
