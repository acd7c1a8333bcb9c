// The state a shell test starts from: the world, the game's flow, the menu, the weapons
// and the picture shown, all as at program start.
#pragma once

#include "game/menu.h"
#include "sim/weapons.h"
#include "world/game_state.h"
#include "world/picture.h"
#include "world/world.h"

inline void ResetShellState() {
    ResetWorld();
    ResetGameState();
    ResetMenu();
    ResetWeapons();
    ResetPictures();
}
