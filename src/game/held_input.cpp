#include "game/held_input.h"

#include "world/game_state.h"
#include "world/projectiles.h"
#include "world/world.h"

namespace {

Actor* Player() {
    if (PlayerIndex < 0 || PlayerIndex >= kActorCapacity) return nullptr;
    return &Actors[PlayerIndex];
}

}  // namespace

void ResumeHeldKeys() {
    const int32_t released = MoveKeys & ~HeldMoveKeys;
    MoveKeys = HeldMoveKeys;
    if (released == 0) return;
    if (Actor* player = Player()) player->Speed = 0;
}

void TakeHeldInput() {
    ResumeHeldKeys();
    Actor* player = Player();
    if (player == nullptr) return;
    const bool weapon_known = player->Weapon >= 0 && player->Weapon < kWeaponTypeCount;
    const int32_t kind = weapon_known ? WeaponTypes[player->Weapon].Kind : 0;
    player->FireHeld = HeldFireButton != 0 && kind == kWeaponHitscan ? 1 : 0;
    if (PlayerIndex < kShotSlotCapacity) {
        const bool launch = HeldFireButton != 0 && kind == kWeaponProjectile;
        ShotSlots[PlayerIndex].Request = launch || HeldShotKey != 0 ? 1 : 0;
    }
}
