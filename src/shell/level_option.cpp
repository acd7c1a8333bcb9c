#include "shell/level_option.h"

#include <cstring>

#include "world/level_check.h"
#include "world/level_files.h"
#include "world/level_loader.h"
#include "world/world.h"

namespace {

// Kept apart from the world tables: nothing of the game is running yet.
LevelTables Scratch;

}  // namespace

int CheckAndPlayOnlyLevel(const std::string& path, std::FILE* err) {
    PlayOnlyLevelFile(path);
    std::memset(&Scratch, 0, sizeof Scratch);
    LevelLoadReport report;
    const int32_t code = LoadLevelFromPath(path.c_str(), &Scratch, &report);
    if (code != 0) {
        std::fprintf(err, "zelvar: level %s: %s\n", path.c_str(),
                     LevelCheckLine(code, path.c_str(), report, Scratch, nullptr).c_str());
    }
    return code;
}
