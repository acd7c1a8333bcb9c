// What the play screen draws over the walls: characters with their look lines,
// rays and hit-point labels, projectiles, the current checkpoint's outline; and the
// status lines drawn over the finished play screen.
#pragma once

#include <cstdint>

// Character j: outline in its side's colour (or the current PenColour), look line,
// the ray of a shot fired this tick, and its hit points below 100; drawn `alpha` of
// the way from the previous tick's state to the last one's (1: as it is).
void DrawCharacter(int32_t j, float alpha = 1.0f);
// Every projectile in flight as a 3 x 3 square, placed as characters are.
void DrawProjectiles(float alpha = 1.0f);
// The box of the current checkpoint while it is active.
void DrawCheckpointOutline();
// The hit points and the message line, drawn by the frame driver after the play screen.
void DrawStatusLines();
