// The pad rumbles when the player is hit: the player's hit points dropped in play
// since the last pass of the main loop.
#pragma once

// Once a pass, after the ticks of the pass have run.
void RumbleWhenPlayerHit();
void ResetHitRumble();
