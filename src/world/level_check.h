// The one-line verdict on a level load that the level tool's check prints and the
// game's --level repeats on the terminal: the loader's code, then what it means and where.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "world/level_loader.h"
#include "world/world.h"

// "0 ok: ...", "200 cannot open PATH" or "CODE line N: ...". designerLines maps the game
// file's line numbers to the lines the designer wrote (nullptr or empty: none). level is
// what the load left in the tables it was given: the counters and the closing text tell.
std::string LevelCheckLine(int32_t code, const char* path, const LevelLoadReport& report,
                           const LevelTables& level, const std::vector<int32_t>* designerLines);
