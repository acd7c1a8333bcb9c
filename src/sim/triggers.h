// What moves a level on: dead characters leave the table and count against the
// current kill list, the player's death loses the level, and the player entering the
// current checkpoint runs its script.
#pragma once

#include <cstdint>

// Counts the death of the character with this Id against the current kill list,
// running its script when the count is reached.
void CountKill(int32_t id);
// Tick step: removes every character with Hp 0 or less.
void SweepDeadActors();
// Runs the current checkpoint's script when a vertex of the player's octagon lies in
// its box, the checkpoint is active and the game is in Play.
void TestCheckpoint();
