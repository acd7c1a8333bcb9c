/*
 * Drives hitscan fire and projectiles by calling the simulation's step functions directly and
 * reading the results back from the global world tables. The fixture resets those tables and arms
 * three weapon types, then small helpers place actors and walls, and each test runs one or more
 * steps before checking hit points, ray ends or projectile records. Since the state is global,
 * tests that loop over cases call SetUp again so that nothing carries over. Actors are addressed
 * by the order they were added, so the first one added is index 0.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "sim/geometry.h"
#include "sim/numeric.h"
#include "sim/weapons.h"
#include "world/game_state.h"
#include "world/world.h"
#include "world_fixture.h"

namespace {

// Indices into WeaponTypes, filled in by SetUp. The damages differ so that remaining hit points
// tell which weapon was applied: from 100, the launcher leaves 95 and the heavy launcher 70.
constexpr int32_t kHitscanWeapon = 0;    // damage 10
constexpr int32_t kLauncherWeapon = 1;   // damage 5
constexpr int32_t kHeavyLauncher = 2;    // damage 30

class WeaponsTest : public ::testing::Test {
protected:
    // The weapon types are written after the reset and on every call, so a test may change one, as
    // the damage test does, without affecting the next case.
    void SetUp() override {
        ResetPlayWorld();
        WeaponTypes[kHitscanWeapon] = WeaponType{kWeaponHitscan, 0, 1000, 10, {}};
        WeaponTypes[kLauncherWeapon] = WeaponType{kWeaponProjectile, 0, 0, 5, {}};
        WeaponTypes[kHeavyLauncher] = WeaponType{kWeaponProjectile, 0, 0, 30, {}};
    }
    // Heading 0 points towards smaller y and 90 towards larger x. Shots stop 10 units short of the
    // position given here, so a target at x = 200 hit from the left ends the ray at 190.
    static Actor& AddActor(int32_t x, int32_t y, int32_t heading = 0) {
        Actor& a = PlaceActor(x, y, 10);
        a.Heading = heading;
        a.Hp = 100;
        return a;
    }
    // The trigger is already held, so the first FireHitscan call fires. The ray's length is taken
    // from the actor's own Range.
    static Actor& AddShooter(int32_t x, int32_t y, int32_t heading, int32_t range = 1000) {
        Actor& a = AddActor(x, y, heading);
        a.Weapon = kHitscanWeapon;
        a.Range = range;
        a.FireHeld = 1;
        return a;
    }
    static void AddWall(int32_t left, int32_t top, int32_t right, int32_t bottom) {
        PlaceWall(left, top, right, bottom);
    }
    // The projectile steps of a tick, in the tick's order.
    static void ProjectileTick() {
        // Launching comes last, so a new projectile first moves in the following tick. Sweeping
        // right after flying removes a spent projectile in the tick that ended it.
        FlyProjectiles();
        SweepProjectiles();
        LaunchProjectiles();
    }
};

}  // namespace

// Both shooters are present in both passes and only the watched one changes. Their rays run
// parallel, so neither hits the other. MuzzleFlash is read after each call and must drop back
// between shots, or the waiting ticks would be recorded too.
TEST_F(WeaponsTest, HeldTriggerFiresEverySecondTickForThePlayerAndEverySeventhForABot) {
    for (int32_t shooter : {0, 1}) {
        SetUp();
        AddShooter(500, 500, 0);
        AddShooter(1500, 500, 0);
        std::vector<int> fired;
        for (int tick = 0; tick < 16; ++tick) {
            FireHitscan();
            if (Actors[shooter].MuzzleFlash == 1) fired.push_back(tick);
        }
        const std::vector<int> expected = shooter == PlayerIndex ? std::vector<int>{0, 2, 4, 6, 8, 10, 12, 14}
                                                                 : std::vector<int>{0, 7, 14};
        EXPECT_EQ(fired, expected) << "shooter " << shooter;
    }
}

TEST_F(WeaponsTest, ReleasedTriggerStillCountsTheCooldownDown) {
    Actor& bot = AddShooter(1500, 500, 0);
    AddShooter(500, 500, 0);
    // The bot was added first and holds index 0, so the player role has to move to the other actor
    // for the slower cadence to apply.
    PlayerIndex = 1;
    FireHitscan();
    bot.FireHeld = 0;
    // The shot is call 0 and these are calls 1 to 6, so the next press fires on call 7, the same
    // spacing as a trigger held throughout.
    for (int tick = 0; tick < 6; ++tick) FireHitscan();
    EXPECT_EQ(bot.FireCooldown, 0);
    EXPECT_EQ(bot.MuzzleFlash, 0);
    bot.FireHeld = 1;
    FireHitscan();
    EXPECT_EQ(bot.MuzzleFlash, 1);
}

TEST_F(WeaponsTest, RayHitsTheNearerOfTwoActorsAndStopsThere) {
    // Swapping the table order shows that the target is picked by distance and not by index.
    for (bool near_first : {true, false}) {
        SetUp();
        AddShooter(100, 500, 90);
        Actor& first = AddActor(near_first ? 200 : 300, 500);
        Actor& second = AddActor(near_first ? 300 : 200, 500);
        Actor& near = near_first ? first : second;
        Actor& far = near_first ? second : first;
        FireHitscan();
        EXPECT_EQ(near.Hp, 90);
        EXPECT_EQ(far.Hp, 100);
        EXPECT_EQ(Actors[0].RayEndX, 190);
        EXPECT_EQ(Actors[0].RayEndY, 500);
        EXPECT_EQ(Actors[0].Hp, 100);  // never its own shooter
    }
}

TEST_F(WeaponsTest, RayStopsAtTheFirstWallAndAtTheWorldEdge) {
    AddShooter(100, 500, 90);
    AddActor(300, 500);
    AddWall(250, 400, 260, 600);
    FireHitscan();
    EXPECT_EQ(Actors[0].RayEndX, 250);
    EXPECT_EQ(Actors[1].Hp, 100);

    // A fresh world removes the wall and the target, leaving only the border at x = 0 to stop the
    // ray.
    SetUp();
    AddShooter(100, 500, 270);
    FireHitscan();
    EXPECT_EQ(Actors[0].RayEndX, 0);
    EXPECT_EQ(Actors[0].RayEndY, 500);
}

// The shot still counts as fired and sets the flash, but a ray without length hits nothing, even
// an actor 5 units away.
TEST_F(WeaponsTest, RayOfRangeZeroNeverHits) {
    AddShooter(100, 500, 90, 0);
    AddActor(105, 500);  // overlapping the shooter
    FireHitscan();
    EXPECT_EQ(Actors[0].MuzzleFlash, 1);
    EXPECT_EQ(Actors[1].Hp, 100);
    EXPECT_EQ(Actors[0].RayEndX, 100);
}

TEST_F(WeaponsTest, DamageRuleSparesTheDebugPlayerAndTheDeadAndStopsAtZero) {
    struct Case {
        const char* what;
        bool target_is_player;
        int32_t debug, hp, damage;
        int32_t hp_after;
    };
    const Case cases[] = {
        {"plain hit", false, 0, 100, 10, 90},
        {"clamped at zero", false, 0, 5, 12, 0},
        {"already dead", false, 0, 0, 10, 0},
        {"below zero stays", false, 0, -3, 10, -3},
        {"player hit", true, 0, 100, 10, 90},
        {"player in debug mode", true, 1, 100, 10, 100},
        {"a bot in debug mode", false, 1, 100, 10, 90},
    };
    for (const Case& c : cases) {
        SetUp();
        WeaponTypes[kHitscanWeapon].Damage = c.damage;
        // The shooter at index 0 or 1, the target at the other; a third actor stands behind.
        Actor& shooter = AddShooter(100, 500, 90);
        Actor& target = AddActor(200, 500);
        Actor& behind = AddActor(300, 500);
        // The indices stay fixed, shooter 0 and target 1; moving PlayerIndex is what turns the
        // target into the player. The first call fires for a player and a bot alike, so the
        // cadence does not matter here.
        PlayerIndex = c.target_is_player ? 1 : 0;
        DebugMode = c.debug;
        target.Hp = c.hp;
        FireHitscan();
        EXPECT_EQ(target.Hp, c.hp_after) << c.what;
        EXPECT_EQ(behind.Hp, 100) << c.what;  // the shot stops at the target in every case
        EXPECT_EQ(shooter.RayEndX, 190) << c.what;
    }
}

// The shot travels in from outside and lands, yet the flash and cooldown read 0 afterwards, so
// only the damage and the ray end show that it was fired.
TEST_F(WeaponsTest, ShooterOutsideTheWorldLosesItsTriggerAfterOneLastShot) {
    AddShooter(-50, 500, 90);
    AddActor(100, 500);
    FireHitscan();
    EXPECT_EQ(Actors[0].FireHeld, 0);
    EXPECT_EQ(Actors[0].FireCooldown, 0);
    EXPECT_EQ(Actors[0].MuzzleFlash, 0);
    EXPECT_EQ(Actors[1].Hp, 90);
    EXPECT_EQ(Actors[0].RayEndX, 90);
}

TEST_F(WeaponsTest, RayEndMatchesTheWorldClipForAnyRangeAndReachesTheBorderForHugeOnes) {
    for (int32_t heading = 0; heading < 360; heading += 7) {
        for (int32_t range : {100, 2999, 4243, 700000}) {
            SetUp();
            Actor& a = AddShooter(1234, 567, heading, range);
            FireHitscan();
            // The expected end is truncated to integers first and clipped second, and swapping the
            // two could shift it. At heading 0 and range 700000, y becomes 567 - 700000 = -699433
            // and is clipped to 0.
            int32_t ex = TruncToInt32(1234 + SinDeg(heading) * range);
            int32_t ey = TruncToInt32(567 - CosDeg(heading) * range);
            ClipSegmentToRect(1234, 567, kWorldRect, &ex, &ey);
            EXPECT_EQ(a.RayEndX, ex) << "heading " << heading << " range " << range;
            EXPECT_EQ(a.RayEndY, ey) << "heading " << heading << " range " << range;
        }
        // For the extreme ranges the end is checked by its geometry instead of an exact point. A
        // negative range fires backwards, hence the flipped direction.
        for (int32_t range : {INT32_MAX, INT32_MIN}) {
            SetUp();
            Actor& a = AddShooter(1234, 567, heading, range);
            FireHitscan();
            const double sign = range > 0 ? 1.0 : -1.0;
            const double dx = sign * SinDeg(heading);
            const double dy = -sign * CosDeg(heading);
            const bool on_border = a.RayEndX == 0 || a.RayEndX == 2999 || a.RayEndY == 0 || a.RayEndY == 2999;
            EXPECT_TRUE(on_border) << "heading " << heading << " range " << range;
            EXPECT_EQ(RegionCode(a.RayEndX, a.RayEndY, kWorldRect), 0) << "heading " << heading;
            // The end lies on the ray: the cross product with the direction is tiny.
            const double cross = (a.RayEndX - 1234) * dy - (a.RayEndY - 567) * dx;
            // The direction has length 1, so the cross product is the distance from the ray in
            // units; the tolerance of 2 leaves room for rounding.
            EXPECT_LT(std::abs(cross), 2.0) << "heading " << heading << " range " << range;
            // The dot product is the distance travelled forwards. The nearest border is 567 units
            // away, at the top, so more than 500 rules out an end behind the start or stuck at it.
            EXPECT_GT((a.RayEndX - 1234) * dx + (a.RayEndY - 567) * dy, 500.0) << "heading " << heading;
        }
    }
}

TEST_F(WeaponsTest, HeldRequestLaunchesEveryEleventhTickAndNeverThreeAlive) {
    Actor& a = AddActor(1500, 1500, 90);
    a.Weapon = kLauncherWeapon;
    ShotSlots[0].Request = 1;
    std::vector<int> launches;
    int most_alive = 0;
    for (int tick = 0; tick < 60; ++tick) {
        ProjectileTick();
        // The cooldown holds its full value only in the tick that launched, because later ticks
        // count it down.
        if (ShotSlots[0].Cooldown == kLaunchCooldown) launches.push_back(tick);
        most_alive = std::max(most_alive, LastProjectile + 1);
    }
    EXPECT_EQ(launches, (std::vector<int>{0, 11, 22, 33, 44, 55}));
    // A projectile launched in tick 0 flies in ticks 1 to 20 and is swept in tick 20, before the
    // third launch in tick 22.
    EXPECT_EQ(most_alive, 2);
}

TEST_F(WeaponsTest, ProjectileStartsAheadOfTheLauncherAndFliesTwentyFlightsOfTwenty) {
    Actor& a = AddActor(1000, 1000, 90);
    a.Weapon = kLauncherWeapon;
    ShotSlots[0].Request = 1;
    LaunchProjectiles();
    ShotSlots[0].Request = 0;
    ASSERT_EQ(LastProjectile, 0);
    const Projectile& p = Projectiles[0];
    EXPECT_EQ(p.StartX, 1012);
    EXPECT_EQ(p.StartY, 1000);
    EXPECT_EQ(p.Owner, 0);
    EXPECT_EQ(p.Life, 20);
    for (int flight = 0; flight < 20; ++flight) ProjectileTick();
    EXPECT_EQ(LastProjectile, -1);
    // Sweeping only lowers LastProjectile here, so the old record can still be read: 1012 + 20 *
    // 20 = 1412.
    EXPECT_EQ(Projectiles[0].StartX, 1412);
}

TEST_F(WeaponsTest, ProjectileStoppedByAWallRestsOnItsEdgeAndGoesInTheSameTick) {
    AddActor(2000, 2000);
    // The fifth value is the heading, the seventh Life and the last Owner. A full flight would end
    // at x = 120, so the wall's edge at 110 cuts it short and Life drops from 20 straight to 0.
    Projectiles[0] = Projectile{100, 500, 0, 0, 90, 20, 20, 0};
    LastProjectile = 0;
    AddWall(110, 400, 120, 600);
    FlyProjectiles();
    EXPECT_EQ(Projectiles[0].StartX, 110);
    EXPECT_EQ(Projectiles[0].StartY, 500);
    EXPECT_EQ(Projectiles[0].Life, 0);
    SweepProjectiles();
    EXPECT_EQ(LastProjectile, -1);
}

TEST_F(WeaponsTest, ProjectileDamageFollowsTheLaunchersWeaponAtImpact) {
    struct Case {
        const char* what;
        bool rearm, launcher_gone;
        int32_t hp_after;
    };
    const Case cases[] = {
        {"weapon kept", false, false, 95},
        {"weapon changed in flight", true, false, 70},
        {"launcher gone from the table", false, true, 100},
    };
    for (const Case& c : cases) {
        SetUp();
        Actor& launcher = AddActor(1000, 1000, 90);
        launcher.Weapon = kLauncherWeapon;
        Actor& target = AddActor(1060, 1000);
        ShotSlots[0].Request = 1;
        LaunchProjectiles();  // starts at 1012
        if (c.rearm) launcher.Weapon = kHeavyLauncher;
        // The owner is looked up by Id when the projectile hits. With no matching actor there is
        // no weapon to take damage from, but the projectile is still used up.
        if (c.launcher_gone) launcher.Id = 77;
        // The first flight reaches 1032 and the second stops at 1050, short of the target at 1060.
        // The third must neither move the spent projectile nor hit again. No sweep runs, so the
        // record stays in place for the checks.
        for (int tick = 0; tick < 3; ++tick) FlyProjectiles();
        EXPECT_EQ(target.Hp, c.hp_after) << c.what;
        EXPECT_EQ(Projectiles[0].Life, 0) << c.what;  // consumed by the hit either way
        EXPECT_EQ(Projectiles[0].StartX, 1050) << c.what;
    }
}

TEST_F(WeaponsTest, ProjectileCanHitItsOwnLauncher) {
    Actor& launcher = AddActor(1000, 1000, 90);
    launcher.Weapon = kLauncherWeapon;
    ShotSlots[0].Request = 1;
    LaunchProjectiles();
    launcher.X = 1040;  // stepped into its own projectile's path
    // The flight from 1012 towards 1032 meets the launcher at 1030, 10 short of its new position.
    FlyProjectiles();
    EXPECT_EQ(launcher.Hp, 95);
}

TEST_F(WeaponsTest, SweepDoesNotReexamineTheRecordMovedIntoAFreedIndex) {
    AddActor(2000, 2000);
    Projectiles[0] = Projectile{1, 0, 0, 0, 0, 20, 0, 0};
    Projectiles[1] = Projectile{2, 0, 0, 0, 0, 20, 5, 0};
    Projectiles[2] = Projectile{3, 0, 0, 0, 0, 20, 0, 0};
    LastProjectile = 2;
    // Index 0 is dead, so the last record moves into it and the sweep goes on to index 1. The
    // moved record is dead too but keeps its place until the next sweep, so code running between
    // sweeps can meet records with Life 0.
    SweepProjectiles();
    EXPECT_EQ(LastProjectile, 1);
    EXPECT_EQ(Projectiles[0].StartX, 3);  // dead, moved in, left for the next sweep
    EXPECT_EQ(Projectiles[1].StartX, 2);
    SweepProjectiles();
    EXPECT_EQ(LastProjectile, 0);
    EXPECT_EQ(Projectiles[0].StartX, 2);
}

TEST_F(WeaponsTest, LaunchIntoAFullTableIsDropped) {
    AddActor(1000, 1000, 90);
    ShotSlots[0].Request = 1;
    for (int p = 0; p < kProjectileCapacity; ++p) Projectiles[p] = Projectile{5, 5, 5, 5, 0, 20, 7, 9};
    LastProjectile = kProjectileCapacity - 1;
    LaunchProjectiles();
    EXPECT_EQ(LastProjectile, kProjectileCapacity - 1);
    // The filler records carry Owner 9 while a launch by actor 0 would store 0, so this shows that
    // the last record was not overwritten.
    EXPECT_EQ(Projectiles[kProjectileCapacity - 1].Owner, 9);
}
