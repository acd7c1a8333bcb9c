#include "world/level_files.h"

#include <sys/stat.h>

#include <cstdio>

#include "sys/file_places.h"
#include "world/world.h"

namespace {

std::string OnlyLevelPath;

// Any entry counts (a dangling link does not), even one that is not a regular file: it fails to load when its
// turn comes, as any other broken level does, instead of silently ending the game early.
bool LevelFileExists(int32_t level) {
    char name[32];
    std::snprintf(name, sizeof name, "level%d.dat", level);
    // Probed quietly: the level after the last one is missing in every game.
    return places::FindDataFile(name).has_value();
}

}  // namespace

int32_t CountLevelFiles() {
    int32_t count = 1;
    if (!LevelFileExists(1)) return count;
    while (count < kMaxLevels && LevelFileExists(count + 1)) ++count;
    return count;
}

void PlayOnlyLevelFile(const std::string& path) { OnlyLevelPath = path; }

const char* OnlyLevelFile() { return OnlyLevelPath.empty() ? nullptr : OnlyLevelPath.c_str(); }

void ResetLevelFiles() { OnlyLevelPath.clear(); }

void SetUpLevelFiles() { LastLevel = OnlyLevelFile() != nullptr ? 1 : CountLevelFiles(); }
