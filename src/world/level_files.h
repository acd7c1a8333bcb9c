// Which level files make up the game: level1.dat, level2.dat, ... in the data folder,
// or one file a designer names on the command line.
#pragma once

#include <cstdint>
#include <string>

constexpr int32_t kMaxLevels = 99;

// How many of level1.dat, level2.dat, ... exist one after the other in the data
// folder (1..kMaxLevels; 1 also when level1.dat is missing, which then fails to load).
int32_t CountLevelFiles();

// Plays path, as it is given, as the only level.
void PlayOnlyLevelFile(const std::string& path);
// That path, or nullptr when the game plays its own level files.
const char* OnlyLevelFile();
// Back to the game's own level files.
void ResetLevelFiles();

// Sets LastLevel for this run: 1 with a single named file, else CountLevelFiles().
void SetUpLevelFiles();
