// The levels of the campaign the player has reached, remembered between runs in the
// player's state folder (levels-reached.txt) so that the menu can offer them again.
// The file is small text, replaced whole through the atomic writer each time a level
// is reached for the first time:
//
//   # Zelvar: levels reached
//   levels 1 2 3
//
// A file the reader refuses (another first line, a number that is no level, a level
// given twice, anything after the list) is named on the terminal once and not used;
// it is replaced the next time a level is reached. Only the game itself keeps the file
// (KeepReachedLevelsIn); the tools and the tests keep the levels in memory only, and a
// demo gives the levels reached at its start in its header ("levels-reached 1 2").
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

constexpr const char kReachedLevelsFileName[] = "levels-reached.txt";

// The levels a file's text gives, in increasing order; false with the problem.
bool ParseReachedLevels(std::string_view text, std::vector<int32_t>* levels, std::string* problem);
// The text that file holds for these levels.
std::string ReachedLevelsText(const std::vector<int32_t>& levels);

// Reads the file at path (nothing: no state folder, the levels are not kept) and keeps
// the levels there from now on. Problems go to err.
void KeepReachedLevelsIn(const std::optional<std::string>& path, std::FILE* err = stderr);

// The levels reached so far, in increasing order.
const std::vector<int32_t>& ReachedLevels();
bool LevelReached(int32_t level);
// Replaces the levels (a demo's or a script's "levels-reached"), without writing.
void SetReachedLevels(const std::vector<int32_t>& levels);
// After a message: the campaign's level being played counts as reached (a designer's
// --level file does not).
void NoteCurrentLevelReached();

// "levels-reached 1 2\n" for a demo's header, or "" when none is reached.
std::string ReachedLevelsDemoLine();

// Nothing reached, nothing kept (tests).
void ResetReachedLevels();
