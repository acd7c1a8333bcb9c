// The level file being played: its path and its checksum, taken when the level is
// loaded, so that a save names the file the world came from without reading it again.
#pragma once

#include <cstdint>
#include <string>

// The file of level n: the one named with --level, or level<n>.dat in the data folder.
std::string LevelFilePath(int32_t level);

// Reads and checksums the file of level n, just loaded; false when it cannot be read.
bool NotePlayedLevel(int32_t level);
// The level whose checksum is known, and the checksum; false when none is.
bool PlayedLevelChecksum(int32_t level, uint64_t* checksum);
// Taken over from a save whose level file was checked against it.
void SetPlayedLevelChecksum(int32_t level, uint64_t checksum);
void ForgetPlayedLevel();
