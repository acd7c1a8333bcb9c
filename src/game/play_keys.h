// The player's controls in play: the arrows turn, the movement keys walk, F4 and the fire
// button shoot, ESC leaves for the menu. F3 switches the debug mode, in which F6 takes a
// hit point from everybody but the player and F7 puts the player at the current
// checkpoint.
#pragma once

#include <cstdint>

// The MoveKeys bit of a movement key, 0 for any other key.
int32_t MoveKeyBit(uint32_t key);

void KeyDownInPlay(uint32_t key);
void KeyUpInPlay(uint32_t key);

// The fire button pressed in play and released on any screen: a hit-scan weapon fires
// while it is held, a projectile weapon asks for a shot.
void FireButtonDown();
void FireButtonUp();
