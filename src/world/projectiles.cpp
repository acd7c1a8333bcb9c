/*
 * Holds the projectile and launch-slot tables and empties them together with the projectile
 * counter.
 */
#include "world/projectiles.h"

#include <cstring>

Projectile Projectiles[kProjectileCapacity];
int32_t LastProjectile = -1;
ShotSlot ShotSlots[kShotSlotCapacity];

void ResetWeapons() {
    std::memset(Projectiles, 0, sizeof Projectiles);
    LastProjectile = -1;
    std::memset(ShotSlots, 0, sizeof ShotSlots);
}
