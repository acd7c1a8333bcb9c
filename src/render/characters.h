// What the play screen draws over the walls: characters with their look lines,
// rays and hit-point labels, projectiles, the current checkpoint's outline.
#pragma once

#include <cstdint>

#include "tovik/tovik_records.h"

// The character the view is centred on (an all-zero one when PlayerIndex lies
// outside the table).
const Actor& ViewedPlayer();

// Character j: outline in its side's colour (or the current PenColour), look line,
// the ray of a shot fired this tick, and its hit points below 100.
void DrawCharacter(int32_t j);
// Every projectile in flight as a 3 x 3 square.
void DrawProjectiles();
// The box of the current checkpoint while it is active.
void DrawCheckpointOutline();
