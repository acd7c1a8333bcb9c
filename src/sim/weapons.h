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

// Fire rates and projectile flight, in ticks and world units.
constexpr int32_t kPlayerFireCooldown = 1;  // a held trigger fires every 2nd tick
constexpr int32_t kBotFireCooldown = 6;     // ... every 7th tick for a bot
constexpr int32_t kLaunchCooldown = 10;     // a held request launches every 11th tick
constexpr int32_t kProjectileSpeed = 20;
constexpr int32_t kProjectileLife = 20;

// Kind of actor i's weapon; a weapon index outside the table counts as kind 0, which
// fires nothing.
int32_t WeaponKindOf(int32_t i);
// Takes damage from actor t unless it is the player in DebugMode or already dead; a
// hit never leaves Hp below 0.
void ApplyDamage(int32_t t, int32_t damage);

// Tick steps, in the order the tick runs them.
void FlyProjectiles();
void SweepProjectiles();
void FireHitscan();
void LaunchProjectiles();
