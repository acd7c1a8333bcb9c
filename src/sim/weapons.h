// Weapons: hitscan fire, projectile launch and flight, damage.
#pragma once

#include <cstdint>

#include "world/projectiles.h"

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
