// The game window's procedure: each message the platform delivers goes to its handler
// (the mute key to the sound, the rest to the game's screens, game/screen_input.h).
#pragma once

#include <cstdint>

int32_t WindowProcedure(uint32_t kind, uint32_t wparam, uint32_t lparam);
