#include "sim/weapons.h"

#include "sim/collision.h"
#include "sim/geometry.h"
#include "sim/numeric.h"
#include "world/difficulty.h"
#include "world/game_state.h"
#include "world/tick_events.h"
#include "world/world.h"

namespace {
// The wall table as the shot steps see it: they run no script, so it stays as taken
// from the start of a step to its end.
ShotWalls StepWalls;
}  // namespace

namespace {

// A weapon index the level file put outside the table names a weapon that fires
// nothing and does no damage.
const WeaponType& WeaponOf(const Actor& actor) {
    static const WeaponType kNoWeapon{};
    if (actor.Weapon < 0 || actor.Weapon >= kWeaponTypeCount) return kNoWeapon;
    return WeaponTypes[actor.Weapon];
}

int32_t SaturateToInt32(int64_t v) {
    if (v > INT32_MAX) return INT32_MAX;
    if (v < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(v);
}

// The world clip of ClipSegmentToRect for a start inside the world and a ray end that
// may lie beyond 32 bits (a Range far larger than the world). The same cuts in 64 bits:
// equal to the 32-bit clip whenever its products fit, and still on the border when not.
void ClipRayEndToWorld(int32_t x0, int32_t y0, int64_t* px, int64_t* py) {
    const Rect& r = kWorldRect;
    const int64_t ex = *px;
    const int64_t ey = *py;
    const int horizontal = ex < r.Left ? 2 : (ex > r.Right ? 1 : 0);
    const int vertical = ey < r.Top ? 2 : (ey > r.Bottom ? 1 : 0);
    int64_t nx = ex;
    int64_t ny = ey;
    if (vertical == 1) {
        ny = r.Bottom;
        nx = x0 + (ex - x0) * (r.Bottom - y0) / (ey - y0);
    } else if (vertical == 2) {
        ny = r.Top;
        nx = x0 + (ex - x0) * (y0 - r.Top) / (y0 - ey);
    }
    if (horizontal == 1 && (vertical == 0 || nx > r.Right)) {
        nx = r.Right;
        ny = y0 - (y0 - ey) * (r.Right - x0) / (ex - x0);
    } else if (horizontal == 2 && (vertical == 0 || nx < r.Left)) {
        nx = r.Left;
        ny = y0 - (y0 - ey) * (x0 - r.Left) / (x0 - ex);
    }
    *px = nx;
    *py = ny;
}

void FireRay(int32_t i) {
    Actor& a = Actors[i];
    a.FireCooldown = i == PlayerIndex ? kPlayerFireCooldown : kBotFireCooldown;
    a.MuzzleFlash = 1;
    const double range = static_cast<double>(a.Range);
    int64_t ex = static_cast<int64_t>(static_cast<double>(a.X) + SinDeg(a.Heading) * range);
    int64_t ey = static_cast<int64_t>(static_cast<double>(a.Y) - CosDeg(a.Heading) * range);
    if (RegionCode(a.X, a.Y, kWorldRect) == 0) {
        ClipRayEndToWorld(a.X, a.Y, &ex, &ey);
    } else {
        // A shooter outside the world loses its trigger; this last shot still flies.
        a.FireHeld = 0;
        a.FireCooldown = 0;
        a.MuzzleFlash = 0;
    }
    NoteTickEvent(TickEventKind::Shot, a.Weapon, a.X, a.Y);
    ShotPath path{a.X, a.Y, SaturateToInt32(ex), SaturateToInt32(ey)};
    ClipPathToShotWalls(path, StepWalls);
    const int32_t target = FindActorHit(path, i);
    a.RayEndX = path.EndX;
    a.RayEndY = path.EndY;
    if (target >= 0) ApplyDamage(target, WeaponOf(a).Damage);
}

void Launch(int32_t i) {
    // A full table drops the launch; within the level limits it never fills.
    if (LastProjectile >= kProjectileCapacity - 1) return;
    const Actor& a = Actors[i];
    const double muzzle = static_cast<double>(WrapAdd(a.Radius, 2));
    Projectile& p = Projectiles[++LastProjectile];
    p.Life = kProjectileLife;
    p.Heading = a.Heading;
    p.Speed = kProjectileSpeed;
    p.StartX = WrapAdd(a.X, RoundHalfUp(SinDeg(a.Heading) * muzzle));
    p.StartY = WrapAdd(a.Y, FloorToInt32(0.5 - CosDeg(a.Heading) * muzzle));
    p.Owner = a.Id;
    NoteTickEvent(TickEventKind::Launch, i, p.StartX, p.StartY);
}

void Fly(Projectile& p) {
    --p.Life;
    const double speed = static_cast<double>(p.Speed);
    p.EndX = WrapAdd(p.StartX, RoundHalfUp(SinDeg(p.Heading) * speed));
    p.EndY = WrapAdd(p.StartY, FloorToInt32(0.5 - CosDeg(p.Heading) * speed));
    ShotPath path{p.StartX, p.StartY, p.EndX, p.EndY};
    bool stopped = ClipPathToShotWalls(path, StepWalls);
    if (stopped) p.Life = 0;
    // A projectile can hit its own launcher.
    const int32_t target = FindActorHit(path, -1);
    stopped = stopped || target >= 0;
    if (target >= 0) {
        // The damage is the launcher's weapon at impact; a launcher gone from the
        // table does none.
        const int32_t owner = FindActorById(p.Owner);
        if (owner >= 0) ApplyDamage(target, WeaponOf(Actors[owner]).Damage);
        p.Life = 0;
    }
    p.EndX = path.EndX;
    p.EndY = path.EndY;
    p.StartX = path.EndX;
    p.StartY = path.EndY;
    if (stopped) NoteTickEvent(TickEventKind::Impact, 0, path.EndX, path.EndY);
}

void NoteDamage(int32_t t) {
    const Actor& target = Actors[t];
    const bool player = t == PlayerIndex;
    const bool dead = target.Hp <= 0;
    const TickEventKind kind = player ? (dead ? TickEventKind::PlayerDeath : TickEventKind::PlayerHit)
                                      : (dead ? TickEventKind::Death : TickEventKind::Hit);
    NoteTickEvent(kind, t, target.X, target.Y);
}

}  // namespace

int32_t WeaponKindOf(int32_t i) { return WeaponOf(Actors[i]).Kind; }

void ApplyDamage(int32_t t, int32_t damage) {
    Actor& target = Actors[t];
    if ((t == PlayerIndex && DebugMode != 0) || target.Hp <= 0) return;
    const int32_t before = target.Hp;
    const int32_t taken = t == PlayerIndex ? PlayerDamage(LevelDifficulty, damage) : damage;
    target.Hp = WrapSub(target.Hp, taken);
    if (target.Hp < 0) target.Hp = 0;
    if (target.Hp < before) NoteDamage(t);
}

void FlyProjectiles() {
    if (LastProjectile < 0) return;
    TakeShotWalls(StepWalls);
    for (int32_t p = 0; p <= LastProjectile; ++p) {
        if (Projectiles[p].Life != 0) Fly(Projectiles[p]);
    }
}

void SweepProjectiles() {
    // The record moved into a freed index is not examined again by this sweep.
    for (int32_t p = 0; p <= LastProjectile; ++p) {
        if (Projectiles[p].Life > 0) continue;
        Projectiles[p] = Projectiles[LastProjectile];
        --LastProjectile;
    }
}

void FireHitscan() {
    TakeShotWalls(StepWalls);
    for (int32_t i = 0; i <= LastActor; ++i) {
        Actor& a = Actors[i];
        if (a.FireHeld == 1 && a.FireCooldown == 0) {
            FireRay(i);
        } else if (a.FireCooldown >= 1) {
            --a.FireCooldown;
            a.MuzzleFlash = 0;
        }
    }
}

void LaunchProjectiles() {
    for (int32_t i = 0; i <= LastActor; ++i) {
        ShotSlot& slot = ShotSlots[i];
        if (slot.Request == 1 && slot.Cooldown == 0) {
            slot.Cooldown = kLaunchCooldown;
            Launch(i);
        } else if (slot.Cooldown >= 1) {
            --slot.Cooldown;
        }
    }
}
