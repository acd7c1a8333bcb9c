// A world a test builds by hand: everything reset, then walls and actors placed one by one.
#pragma once

#include <cstdint>

#include "sim/weapons.h"
#include "tovik/tovik.h"
#include "world/game_state.h"
#include "world/world.h"

// An empty world in play, with no walls and no actors yet; actor 0 will be the player.
inline void ResetPlayWorld() {
    ResetWorld();
    ResetGameState();
    ResetWeapons();
    GameState = Play;
    LastWall = -1;
    LastActor = -1;
    PlayerIndex = 0;
}

// The bot module keeps its per-slot state across tests: start every slot afresh.
inline void ResetBotSlots() {
    for (int32_t i = 0; i < kActorCapacity; ++i) bot_move2(kBotInitSlot, i, 0, nullptr, 0, nullptr, nullptr, nullptr);
}

inline void PlaceWall(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    Walls[++LastWall] = Wall{left, top, right, bottom};
}

// The next actor: blank but for its place and size, its Id its index.
inline Actor& PlaceActor(int32_t x, int32_t y, int32_t radius) {
    Actor& a = Actors[++LastActor];
    a = Actor{};
    a.X = x;
    a.Y = y;
    SetActorSize(a, radius);
    a.Id = LastActor;
    return a;
}
