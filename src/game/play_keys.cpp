#include "game/play_keys.h"

#include "game/menu.h"
#include "platform/platform.h"
#include "sim/geometry.h"
#include "sim/weapons.h"
#include "world/game_state.h"
#include "world/world.h"

namespace {

constexpr int32_t kTurnStep = 15;

// The player's record, or null when level data put PlayerIndex outside the table.
Actor* Player() {
    if (PlayerIndex < 0 || PlayerIndex >= kActorCapacity) return nullptr;
    return &Actors[PlayerIndex];
}

// Kind of the player's weapon; a weapon number outside the table fires nothing.
int32_t PlayerWeaponKind() {
    const Actor* player = Player();
    if (player == nullptr || player->Weapon < 0 || player->Weapon >= kWeaponTypeCount) return 0;
    return WeaponTypes[player->Weapon].Kind;
}

void SetPlayerShotRequest(int32_t value) {
    if (PlayerIndex < 0 || PlayerIndex >= kShotSlotCapacity) return;
    ShotSlots[PlayerIndex].Request = value;
}

int32_t LastActorInTable() { return LastActor < kActorCapacity ? LastActor : kActorCapacity - 1; }

// Each arrow corrects only its own direction, once.
void TurnPlayerLeft() {
    Actor* player = Player();
    if (player == nullptr) return;
    player->Heading = WrapSub(player->Heading, kTurnStep);
    if (player->Heading < 0) player->Heading = WrapAdd(player->Heading, 360);
}

void TurnPlayerRight() {
    Actor* player = Player();
    if (player == nullptr) return;
    player->Heading = WrapAdd(player->Heading, kTurnStep);
    if (player->Heading > 359) player->Heading = WrapSub(player->Heading, 360);
}

}  // namespace

int32_t MoveKeyBit(uint32_t key) {
    switch (key) {
        case platform::KeyUp:
        case platform::KeyW: return kMoveForward;
        case platform::KeyDown:
        case platform::KeyS: return kMoveBack;
        case platform::KeyA: return kMoveLeft;
        case platform::KeyD: return kMoveRight;
        default: return 0;
    }
}

void KeyDownInPlay(uint32_t key) {
    Actor* player = Player();
    switch (key) {
        case platform::KeyEscape:
            GameState = Menu;
            OfferContinue();
            break;
        case platform::KeyLeft: TurnPlayerLeft(); break;
        case platform::KeyRight: TurnPlayerRight(); break;
        case platform::KeyUp:
        case platform::KeyW:
        case platform::KeyDown:
        case platform::KeyS:
        case platform::KeyA:
        case platform::KeyD: MoveKeys |= MoveKeyBit(key); break;
        case platform::KeyF3: DebugMode ^= 1; break;
        case platform::KeyF4: SetPlayerShotRequest(1); break;
        case platform::KeyF6:
            // Everybody loses a hit point, the player gets it back.
            if (DebugMode != 0) {
                for (int32_t i = 0; i <= LastActorInTable(); ++i) Actors[i].Hp = WrapSub(Actors[i].Hp, 1);
                if (player != nullptr) player->Hp = WrapAdd(player->Hp, 1);
            }
            break;
        case platform::KeyF7:
            if (DebugMode != 0 && player != nullptr) {
                player->X = WrapAdd(CurrentCheckpointRect.Left, 10);
                player->Y = WrapAdd(CurrentCheckpointRect.Top, 10);
            }
            break;
        default: break;
    }
}

void KeyUpInPlay(uint32_t key) {
    Actor* player = Player();
    if (key == platform::KeyF4) SetPlayerShotRequest(0);
    const int32_t bit = MoveKeyBit(key);
    if (bit == 0) return;
    // The player stops until the next tick sets the speed from the keys still held.
    MoveKeys &= ~bit;
    if (player != nullptr) player->Speed = 0;
}

void FireButtonDown() {
    const int32_t kind = PlayerWeaponKind();
    if (kind == kWeaponHitscan) {
        if (Actor* player = Player()) player->FireHeld = 1;
    } else if (kind == kWeaponProjectile) {
        SetPlayerShotRequest(1);
    }
}

void FireButtonUp() {
    const int32_t kind = PlayerWeaponKind();
    if (kind == kWeaponHitscan) {
        if (Actor* player = Player()) player->FireHeld = 0;
    } else if (kind == kWeaponProjectile) {
        SetPlayerShotRequest(0);
    }
}
