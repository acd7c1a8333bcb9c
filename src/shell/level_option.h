// --level FILE: a designer's level file played as the only level.
#pragma once

#include <cstdio>
#include <string>

// Makes path the only level and loads it once into tables of its own, so a file the
// game's loader refuses is named on err with the loader's code at once (the game still
// starts and shows its load-failed screen when the level is started), in the words of
// the level tool's check. Returns the code.
int CheckAndPlayOnlyLevel(const std::string& path, std::FILE* err);
