// Saved games: everything the next tick, frame and key depend on, written to and read
// from a save file. A load reads the whole file into a scratch copy and checks it
// before any of it reaches the game, so a refused file changes nothing.
// Every function here is called on the main thread, between ticks.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "world/save_format.h"

// The folder saves live in: the game folder, or "saves" in the user's data folder
// when installed. Created when missing. Nothing when this run keeps no saves (no
// usable home folder).
std::optional<std::string> SaveFolder();
// The file of save slot n (1 is the one the keys and the automatic saves use); nothing
// when saves are not kept.
std::optional<std::string> SaveSlotPath(int slot = 1);

// True while a level is being played that a save can bring back: entered, not lost.
bool LevelWorthSaving();

// The current game as a save file's bytes; Missing when no level is in progress.
SaveProblem EncodeCurrentGame(std::string* bytes);
// Writes the current game to path. detail receives the system's reason on failure.
SaveProblem SaveGameTo(const std::string& path, std::string* detail);
// Loads path into the game, wholly or not at all; *body_checksum (when given) receives
// the checksum that names the save loaded.
SaveProblem LoadGameFrom(const std::string& path, uint64_t* body_checksum = nullptr);
// The same from bytes already read.
SaveProblem LoadGameFromBytes(const std::string& bytes, uint64_t* body_checksum = nullptr);
