#include "shell/hit_rumble.h"

#include <cstdint>

#include "platform/platform.h"
#include "world/game_state.h"
#include "world/world.h"

namespace {

struct LastSeen {
    bool known = false;  // only in play: a new level's hit points are no hit
    int32_t hp = 0;
};

LastSeen last;

}  // namespace

void RumbleWhenPlayerHit() {
    const bool playing = GameState == Play && PlayerIndex >= 0 && PlayerIndex < kActorCapacity;
    const int32_t hp = playing ? Actors[PlayerIndex].Hp : 0;
    if (playing && last.known && hp < last.hp) platform::Rumble();
    last.known = playing;
    last.hp = hp;
}

void ResetHitRumble() { last = LastSeen{}; }
