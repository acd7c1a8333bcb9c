#include "sim/tick.h"

#include "sim/movement.h"
#include "sim/previous_tick.h"
#include "sim/triggers.h"
#include "sim/weapons.h"
#include "tovik/tovik.h"
#include "world/game_state.h"
#include "world/world.h"

namespace {

constexpr int32_t kLastBackdropCycle = 50;

void PaceBackdrop() {
    BackdropStepDue = 1;
    BackdropCycle = BackdropCycle >= kLastBackdropCycle ? 0 : BackdropCycle + 1;
}

void DecideBots() {
    for (int32_t i = 0; i <= LastActor; ++i) {
        if (i == PlayerIndex) continue;
        Actor& bot = Actors[i];
        int32_t unused = 0;
        bot_move2(bot.Id, PlayerIndex, LastActor, Actors, LastWall, Walls, &unused, &bot.AiReserved);
        // A projectile weapon turns the module's trigger into a launch request, made
        // this very tick after the move; a hitscan trigger waits for the next tick.
        if (WeaponKindOf(i) != kWeaponProjectile) continue;
        if (bot.FireHeld == 1) {
            bot.FireHeld = 0;
            ShotSlots[i].Request = 1;
        } else {
            ShotSlots[i].Request = 0;
        }
    }
}

void AdvanceWorld() {
    // Steps below may move GameState away from Play; this tick still finishes them.
    const int32_t state = GameState;
    if (state == Menu) {
        PaceBackdrop();
        return;
    }
    if (state != Play) return;
    SweepDeadActors();
    FlyProjectiles();
    SweepProjectiles();
    FireHitscan();
    DecideBots();
    MoveActors();
    LaunchProjectiles();
}

}  // namespace

void SimulationTick() {
    // Every tick, in any screen, so that a frame never slides from a stale state.
    KeepStateBeforeTick();
    AdvanceWorld();
    KeepStateAfterTick();
}
