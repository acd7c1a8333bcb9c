// Saved games in a replay: straight to a save file and back, and the check that a demo
// which loaded a save replays against that same save.
#pragma once

#include <string>

#include "replay_progress.h"
#include "script_reader.h"

// save-game [FILE] or load-game [FILE], as the keys do but without their screen notes;
// FILE defaults to the slot the keys use.
void SaveOrLoadGame(const Command& command, ReplayProgress* progress);

// save-loaded CHECKSUM: the slot must hold the save with that body checksum.
void CheckLoadedSave(const std::string& expected, ReplayProgress* progress);
