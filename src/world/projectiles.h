// Projectiles in flight and the per-index launch slots.
#pragma once

#include <cstdint>

struct Projectile {
    int32_t StartX;
    int32_t StartY;
    int32_t EndX;
    int32_t EndY;
    int32_t Heading;
    int32_t Speed;
    int32_t Life;
    int32_t Owner;  // Id of the launcher
};

struct ShotSlot {
    int32_t Request;
    int32_t Cooldown;
};

constexpr int kProjectileCapacity = 310;
constexpr int kShotSlotCapacity = 310;

extern Projectile Projectiles[kProjectileCapacity];
extern int32_t LastProjectile;  // -1 when none is in flight
extern ShotSlot ShotSlots[kShotSlotCapacity];

void ResetWeapons();
