// Saved games: everything the next tick, frame and key depend on, written to and read
// from a save file. A load reads the whole file into a scratch copy and checks it
// before any of it reaches the game, so a refused file changes nothing.
// Every function here is called on the main thread, between ticks.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "world/save_format.h"

// The save F9 loads (the latest), or where a first quick save goes when there is none;
// nothing when saves are not kept.
std::optional<std::string> SaveSlotPath();

// True while a level is being played that a save can bring back: entered, not lost.
bool LevelWorthSaving();

// The current game as a save file's bytes: a copy of the tables taken now, with the
// level file's checksum taken when the level was loaded; nothing here reads or writes
// a file. NothingToSave when no level is in progress.
SaveProblem EncodeCurrentGame(std::string* bytes);
// Writes the current game to path. detail receives the system's reason on failure.
SaveProblem SaveGameTo(const std::string& path, std::string* detail);
// Loads path into the game, wholly or not at all; *body_checksum (when given) receives
// the checksum that names the save loaded.
SaveProblem LoadGameFrom(const std::string& path, uint64_t* body_checksum = nullptr);
// The same from bytes already read.
SaveProblem LoadGameFromBytes(const std::string& bytes, uint64_t* body_checksum = nullptr);

// What a list of saves shows of one: read through the same checks as a load, without
// touching the game. Level, player's hit points and the message line shown then.
struct SaveSummary {
    int32_t Level = 0;
    int32_t PlayerHp = 0;
    std::string Message;
};
SaveProblem ReadSaveSummary(const std::string& path, SaveSummary* summary);
