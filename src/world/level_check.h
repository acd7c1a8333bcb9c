// The one-line verdict on a level load that the level tool's check prints and the
// game's --level repeats on the terminal: the loader's code, then what it means and where.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "world/level_loader.h"

// What the load left in the counters it was given.
struct LevelLoadCounts {
    int32_t PlayerIndex;
    int32_t LastActor;
    int32_t LastWall;
    int32_t LastCheckpoint;
    int32_t LastKillList;
    int32_t DoorCount;
    const char* ClosingText;
};

// "0 ok: ...", "200 cannot open PATH" or "CODE line N: ...". designerLines maps the game
// file's line numbers to the lines the designer wrote (nullptr or empty: none).
std::string LevelCheckLine(int32_t code, const char* path, const LevelLoadReport& report,
                           const LevelLoadCounts& counts, const std::vector<int32_t>* designerLines);
