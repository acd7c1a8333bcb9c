/*
 * Remembers one level number together with its file's checksum, and builds the path of a level's
 * file. The pair comes from reading the file or from a checksum handed in.
 */
#include "world/played_level.h"

#include <cstdio>

#include "sys/file_places.h"
#include "world/level_files.h"
#include "world/save_file.h"

namespace {

int32_t KnownLevel = 0;  // 0: none
uint64_t KnownChecksum = 0;

}  // namespace

std::string LevelFilePath(int32_t level) {
    if (const char* only = OnlyLevelFile()) return only;
    char name[32];
    std::snprintf(name, sizeof name, "level%d.dat", level);
    return places::DataFile(name);
}

bool NotePlayedLevel(int32_t level) {
    // Cleared first, so that a failed read leaves no level known instead of the previous one.
    KnownLevel = 0;
    if (!LevelFileChecksum(LevelFilePath(level), &KnownChecksum)) return false;
    KnownLevel = level;
    return true;
}

bool PlayedLevelChecksum(int32_t level, uint64_t* checksum) {
    // 0 stands for no level, so asking for level 0 fails even though it equals KnownLevel then.
    if (level == 0 || level != KnownLevel) return false;
    *checksum = KnownChecksum;
    return true;
}

void SetPlayedLevelChecksum(int32_t level, uint64_t checksum) {
    KnownLevel = level;
    KnownChecksum = checksum;
}

void ForgetPlayedLevel() { KnownLevel = 0; }
