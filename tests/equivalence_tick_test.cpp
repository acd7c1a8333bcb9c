// Whole Play ticks against a tick made of the plain tests (wall touches, shot paths,
// bot decisions; the steps nothing speeds up are the game's), on random worlds with
// doors, checkpoints and kill lists: the worlds must stay identical, tick by tick.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "equivalence_plain_bots.h"
#include "equivalence_plain_collision.h"
#include "equivalence_support.h"
#include "sim/geometry.h"
#include "sim/movement.h"
#include "sim/numeric.h"
#include "sim/random.h"
#include "sim/tick.h"
#include "sim/triggers.h"
#include "sim/weapons.h"
#include "tovik/tovik.h"
#include "world/button_table.h"
#include "world/game_state.h"
#include "world/world.h"

namespace {

using namespace equivalence;

// The shot steps of the tick with the plain path tests.
const WeaponType& WeaponOfActor(const Actor& a) {
    // An index outside the weapon table yields this empty entry. It is static because the function
    // returns a reference.
    static const WeaponType kNone{};
    return a.Weapon < 0 || a.Weapon >= kWeaponTypeCount ? kNone : WeaponTypes[a.Weapon];
}

// Clamps a 64-bit coordinate into 32 bits, so 3000000000 becomes 2147483647 instead of wrapping to
// a negative number.
int32_t Saturate(int64_t v) {
    return v > INT32_MAX ? INT32_MAX : (v < INT32_MIN ? INT32_MIN : static_cast<int32_t>(v));
}

// Pulls a ray end back onto the 0..2999 square along the ray. The start must lie inside the
// square, which keeps the divisors above zero. From (1000, 1000) to (5000, 3000), the bottom edge
// gives x = 1000 + 4000 * 1999 / 2000 = 4998. That is past 2999, so the right edge decides: x =
// 2999, y = 1000 + 999 = 1999.
void ClipRayEnd(int32_t x0, int32_t y0, int64_t* px, int64_t* py) {
    const int64_t ex = *px, ey = *py;
    const int h = ex < 0 ? 2 : (ex > 2999 ? 1 : 0);
    const int v = ey < 0 ? 2 : (ey > 2999 ? 1 : 0);
    int64_t nx = ex, ny = ey;
    if (v == 1) {
        ny = 2999;
        nx = x0 + (ex - x0) * (2999 - y0) / (ey - y0);
    } else if (v == 2) {
        ny = 0;
        nx = x0 + (ex - x0) * (y0 - 0) / (y0 - ey);
    }
    // The side edge replaces the top or bottom crossing when that crossing falls outside the
    // square, or when the end was out of range in x alone.
    if (h == 1 && (v == 0 || nx > 2999)) {
        nx = 2999;
        ny = y0 - (y0 - ey) * (2999 - x0) / (ex - x0);
    } else if (h == 2 && (v == 0 || nx < 0)) {
        nx = 0;
        ny = y0 - (y0 - ey) * (x0 - 0) / (x0 - ex);
    }
    *px = nx;
    *py = ny;
}

// Handles the actors in index order and applies damage inside the loop, so one actor's shot takes
// effect before the next actor is looked at.
void PlainFireHitscan() {
    for (int32_t i = 0; i <= LastActor; ++i) {
        Actor& a = Actors[i];
        if (!(a.FireHeld == 1 && a.FireCooldown == 0)) {
            // The cooldown runs down whether or not the trigger is held. With FireHeld staying 1
            // and a cooldown of 2, two passes count down and the third one fires.
            if (a.FireCooldown >= 1) {
                --a.FireCooldown;
                a.MuzzleFlash = 0;
            }
            continue;
        }
        // With the trigger held, a value of 1 lets the player fire on every second pass, and a
        // value of 6 lets the others fire on every seventh.
        a.FireCooldown = i == PlayerIndex ? 1 : 6;
        a.MuzzleFlash = 1;
        // Heading 0 points towards smaller Y, hence the minus on the cosine below. The end is kept
        // in 64 bits because Range may be any 32-bit value, and the sum could leave the 32-bit
        // range.
        int64_t ex = static_cast<int64_t>(static_cast<double>(a.X) + SinDeg(a.Heading) * a.Range);
        int64_t ey = static_cast<int64_t>(static_cast<double>(a.Y) - CosDeg(a.Heading) * a.Range);
        // Clipping comes before Saturate: clamping one far coordinate alone would change the
        // direction of the ray.
        if (RegionCode(a.X, a.Y, kWorldRect) == 0) {
            ClipRayEnd(a.X, a.Y, &ex, &ey);
        } else {
            // A shooter outside the world gets its trigger, cooldown and flash cleared, but its
            // unclipped path still goes through the wall and actor tests below.
            a.FireHeld = 0;
            a.FireCooldown = 0;
            a.MuzzleFlash = 0;
        }
        ShotPath path{a.X, a.Y, Saturate(ex), Saturate(ey)};
        // Walls shorten the path first, so the actor search sees just the part up to the wall.
        // RayEndX and RayEndY are read after both calls.
        PlainClipPathToWalls(path);
        const int32_t t = PlainFindActorHit(path, i);
        a.RayEndX = path.EndX;
        a.RayEndY = path.EndY;
        if (t >= 0) ApplyDamage(t, WeaponOfActor(a).Damage);
    }
}

void PlainFlyProjectiles() {
    for (int32_t n = 0; n <= LastProjectile; ++n) {
        Projectile& p = Projectiles[n];
        if (p.Life == 0) continue;
        // Counting down before the move means a projectile with Life 1 still flies one last step.
        --p.Life;
        p.EndX = WrapAdd(p.StartX, RoundHalfUp(SinDeg(p.Heading) * p.Speed));
        // This rounds the negated step half up, which differs from negating a rounded step: for a
        // cosine part of 2.5, floor(0.5 - 2.5) is -2, while rounding 2.5 first would give -3.
        p.EndY = WrapAdd(p.StartY, FloorToInt32(0.5 - CosDeg(p.Heading) * p.Speed));
        ShotPath path{p.StartX, p.StartY, p.EndX, p.EndY};
        // Hitting a wall ends the projectile but does not skip the actor test, since an actor may
        // stand in front of that wall.
        if (PlainClipPathToWalls(path)) p.Life = 0;
        const int32_t t = PlainFindActorHit(path, -1);
        if (t >= 0) {
            // Owner holds an actor id, not an index, so it is looked up at the time of the hit.
            // With no such actor left, the projectile ends without damage.
            const int32_t owner = FindActorById(p.Owner);
            if (owner >= 0) ApplyDamage(t, WeaponOfActor(Actors[owner]).Damage);
            p.Life = 0;
        }
        // Start and end both move to where the path stopped, and the next tick flies on from
        // there.
        p.StartX = p.EndX = path.EndX;
        p.StartY = p.EndY = path.EndY;
    }
}

// The Play tick with the plain tests (the steps that nothing speeds up are the game's).
void PlainTick(PlainBots& bots) {
    if (GameState != Play) return;
    // The order of steps is part of what is compared: each one works on the state left by the one
    // before.
    SweepDeadActors();
    PlainFlyProjectiles();
    SweepProjectiles();
    PlainFireHitscan();
    for (int32_t i = 0; i <= LastActor; ++i) {
        if (i == PlayerIndex) continue;
        Actor& bot = Actors[i];
        PlainDecide(bots, bot.Id, PlayerIndex, LastActor, Actors, LastWall, Walls);
        if (WeaponKindOf(i) != kWeaponProjectile) continue;
        // For projectile weapons the trigger becomes a request in the shot slot, which
        // LaunchProjectiles takes up at the end of this same tick.
        ShotSlots[i].Request = bot.FireHeld == 1 ? 1 : 0;
        // The hitscan step looks at FireHeld and FireCooldown without checking the weapon kind, so
        // a trigger left at 1 would also fire a ray in the next tick.
        if (bot.FireHeld == 1) bot.FireHeld = 0;
    }
    // One actor goes through the whole sequence before the next begins, so later actors meet the
    // positions, and checkpoint effects, that earlier ones left. The wall flags are computed after
    // the tentative move because they feed its resolution.
    for (int32_t i = 0; i <= LastActor; ++i) {
        Actors[i].CanMove = 1;
        ComputeTentativeMove(i);
        ResolveWallFlags(i, PlainWallFlags(i));
        TestActorOverlap(i);
        CommitMove(i);
        TestCheckpoint();
        ClipLookToWorld(i);
    }
    LaunchProjectiles();
}

// The whole world, to run the same tick twice from the same start.

struct WorldState {
    Actor actors[kActorCapacity];
    Wall walls[kWallCapacity];
    Door doors[kDoorCapacity];
    Checkpoint checkpoints[kCheckpointCapacity];
    KillList kill_lists[kKillListCapacity];
    WeaponType weapons[kWeaponTypeCount];
    Projectile projectiles[kProjectileCapacity];
    ShotSlot slots[kShotSlotCapacity];
    char message[kMessageLineBytes];
    CheckpointRect checkpoint_rect;
    // The entries are known by position alone. A new counter needs a larger size here and in Save,
    // a value at the end of the list there and a matching line in Load.
    int32_t numbers[14];
};

void Save(WorldState& s) {
    std::memcpy(s.actors, Actors, sizeof Actors);
    std::memcpy(s.walls, Walls, sizeof Walls);
    std::memcpy(s.doors, Doors, sizeof Doors);
    std::memcpy(s.checkpoints, Checkpoints, sizeof Checkpoints);
    std::memcpy(s.kill_lists, KillLists, sizeof KillLists);
    std::memcpy(s.weapons, WeaponTypes, sizeof WeaponTypes);
    std::memcpy(s.projectiles, Projectiles, sizeof Projectiles);
    std::memcpy(s.slots, ShotSlots, sizeof ShotSlots);
    std::memcpy(s.message, MessageLine, sizeof MessageLine);
    s.checkpoint_rect = CurrentCheckpointRect;
    const int32_t numbers[14] = {LastActor,      PlayerIndex,  LastWall,    DoorCount, LastProjectile,
                                 CurrentCheckpoint, CurrentKillList, GameState, ResumeState, MoveKeys,
                                 DebugMode,      Buttons[kContinueButton].Disabled, LastKillList, LastCheckpoint};
    std::memcpy(s.numbers, numbers, sizeof numbers);
}

// The random generator and the bots' memory are not part of the state. The caller reseeds after
// loading, and each side keeps its own bot memory.
void Load(const WorldState& s) {
    std::memcpy(Actors, s.actors, sizeof Actors);
    std::memcpy(Walls, s.walls, sizeof Walls);
    std::memcpy(Doors, s.doors, sizeof Doors);
    std::memcpy(Checkpoints, s.checkpoints, sizeof Checkpoints);
    std::memcpy(KillLists, s.kill_lists, sizeof KillLists);
    std::memcpy(WeaponTypes, s.weapons, sizeof WeaponTypes);
    std::memcpy(Projectiles, s.projectiles, sizeof Projectiles);
    std::memcpy(ShotSlots, s.slots, sizeof ShotSlots);
    std::memcpy(MessageLine, s.message, sizeof MessageLine);
    CurrentCheckpointRect = s.checkpoint_rect;
    LastActor = s.numbers[0];
    PlayerIndex = s.numbers[1];
    LastWall = s.numbers[2];
    DoorCount = s.numbers[3];
    LastProjectile = s.numbers[4];
    CurrentCheckpoint = s.numbers[5];
    CurrentKillList = s.numbers[6];
    GameState = s.numbers[7];
    ResumeState = s.numbers[8];
    MoveKeys = s.numbers[9];
    DebugMode = s.numbers[10];
    Buttons[kContinueButton].Disabled = s.numbers[11];
    LastKillList = s.numbers[12];
    LastCheckpoint = s.numbers[13];
}

// The first difference between two worlds, or "" when they are identical.
std::string Difference(const WorldState& a, const WorldState& b) {
    // Covers the full capacity, so slots above LastActor must match too.
    for (int32_t j = 0; j < kActorCapacity; ++j) {
        if (std::memcmp(&a.actors[j], &b.actors[j], sizeof(Actor)) == 0) continue;
        const auto* wa = reinterpret_cast<const int32_t*>(&a.actors[j]);
        const auto* wb = reinterpret_cast<const int32_t*>(&b.actors[j]);
        // The 52 words, 208 bytes, have to span the whole Actor. A difference beyond them would
        // make the loop move on without reporting it.
        for (int k = 0; k < 52; ++k)
            if (wa[k] != wb[k])
                return "actor " + std::to_string(j) + " word " + std::to_string(k) + ": " + std::to_string(wa[k]) +
                       " vs " + std::to_string(wb[k]);
    }
    if (std::memcmp(a.projectiles, b.projectiles, sizeof a.projectiles) != 0) return "projectile table";
    if (std::memcmp(a.slots, b.slots, sizeof a.slots) != 0) return "shot slots";
    if (std::memcmp(a.walls, b.walls, sizeof a.walls) != 0) return "wall table";
    if (std::memcmp(a.numbers, b.numbers, sizeof a.numbers) != 0) return "counters or game state";
    if (std::memcmp(a.kill_lists, b.kill_lists, sizeof a.kill_lists) != 0) return "kill lists";
    if (std::memcmp(a.checkpoints, b.checkpoints, sizeof a.checkpoints) != 0) return "checkpoints";
    if (std::memcmp(&a.checkpoint_rect, &b.checkpoint_rect, sizeof a.checkpoint_rect) != 0) return "checkpoint box";
    if (std::memcmp(a.message, b.message, sizeof a.message) != 0) return "message line";
    return "";
}

// A checkpoint script for the tick: doors, teleports, side and weapon changes.
std::string RandomScript(Random& r) {
    std::string script;
    char field[48];
    // The longest field is the teleport with 11 characters, so a script ends at 35 + 11 = 46
    // characters at most and the cut to 50 below does not split a field.
    while (script.size() < 36) {
        switch (r.Range(0, 4)) {
            case 0: std::snprintf(field, sizeof field, "d%02d", r.Range(0, 2)); break;
            case 1:
                // Ids take the form 3k + 7, here 7 to 43, as do the kill list members and
                // projectile owners in the test.
                std::snprintf(field, sizeof field, "t%02d%04d%04d", 3 * r.Range(0, 12) + 7, r.Range(0, 2999),
                              r.Range(0, 2999));
                break;
            case 2:
                std::snprintf(field, sizeof field, "c%02d%02d", 3 * r.Range(0, 12) + 7, r.Percent(50) ? 1 : 8);
                break;
            case 3:
                std::snprintf(field, sizeof field, "w%02d%02d", 3 * r.Range(0, 12) + 7, r.Range(0, 7));
                break;
            default:
                std::snprintf(field, sizeof field, "m%dm", r.Range(0, 999));
                break;
        }
        script += field;
    }
    return script.substr(0, 50);
}

TEST_F(EquivalenceTest, WholeTicks) {
    // The fixed seed repeats the same worlds on each run, so the world and tick in a failure
    // message can be reproduced.
    Random r(0x5EED0004);
    PlainBots plain;
    PrimeBots(plain);
    WorldState start;
    WorldState fast;
    WorldState slow;
    int32_t moved = 0;
    int32_t damaged = 0;
    for (int32_t world = 0; world < 120; ++world) {
        // A smaller world than the other tests: characters close enough to meet
        // walls, shots and each other.
        FillRandomWorld(r, r.Range(0, 30), r.Range(1, 12));
        for (int32_t j = 0; j <= LastActor; ++j) {
            Actor& a = Actors[j];
            if (r.Percent(80)) {
                a.X = r.Range(800, 1400);
                a.Y = r.Range(800, 1400);
            }
            a.Speed = r.Percent(70) ? 15 : r.Range(0, 60);
            a.Weapon = r.Range(0, 8);
            a.Range = r.Percent(10) ? r.Any() : r.Range(0, 2000);
            a.FireHeld = r.Range(0, 1);
            a.FireCooldown = r.Range(0, 2);
            ShotSlots[j] = ShotSlot{r.Range(0, 1), r.Range(0, 1)};
        }
        // Four entries past LastWall are filled as well, because the doors below refer to LastWall
        // + 1 to LastWall + 3.
        for (int32_t w = 0; w <= LastWall + 4; ++w) {
            if (r.Percent(70)) {
                const int32_t left = r.Range(700, 1500);
                const int32_t top = r.Range(700, 1500);
                Walls[w] = Wall{left, top, left + r.Range(0, 120), top + r.Range(0, 120)};
            }
        }
        for (int32_t k = 0; k < kWeaponTypeCount; ++k)
            WeaponTypes[k] = WeaponType{r.Range(0, 3), 0, r.Range(0, 1500), r.Range(0, 40), {}};
        // A value of -1 stands for an empty table, and the loops up to LastProjectile then do
        // nothing.
        LastProjectile = r.Range(-1, 30);
        for (int32_t p = 0; p <= LastProjectile; ++p) {
            int32_t x = 0, y = 0;
            GrazingPoint(r, &x, &y);
            Projectiles[p] = Projectile{x, y, x, y, r.Range(0, 359), 20, r.Range(0, 20), 3 * r.Range(0, 14) + 7};
        }
        DoorCount = 3;
        for (int32_t d = 0; d < DoorCount; ++d) Doors[d] = Door{r.Range(0, LastWall), LastWall + 1 + d};
        LastCheckpoint = 1;
        const Actor& player = Actors[PlayerIndex];
        Checkpoints[1] = Checkpoint{};
        // The box reaches up to 200 units from the player on each side, so it contains the
        // player's starting position. The wrapping helpers cover players placed near the integer
        // limits.
        Checkpoints[1].Left = WrapSub(player.X, r.Range(0, 200));
        Checkpoints[1].Top = WrapSub(player.Y, r.Range(0, 200));
        Checkpoints[1].Right = WrapAdd(player.X, r.Range(0, 200));
        Checkpoints[1].Bottom = WrapAdd(player.Y, r.Range(0, 200));
        Checkpoints[1].Active = r.Percent(80) ? 1 : 0;
        const std::string checkpoint_script = RandomScript(r);
        std::memcpy(Checkpoints[1].Script, checkpoint_script.c_str(), checkpoint_script.size() + 1);
        SelectCheckpoint(1);
        LastKillList = 0;
        KillLists[0].Active = 1;
        KillLists[0].Count = 3;
        for (int32_t e = 0; e < 3; ++e) KillLists[0].Members[e] = static_cast<int8_t>(3 * r.Range(0, 12) + 7);
        std::strcpy(KillLists[0].Script, "d01d02");
        GameState = Play;
        MoveKeys = r.Range(0, 15);
        DebugMode = r.Percent(20) ? 1 : 0;
        for (int32_t slot = 0; slot <= LastActor; ++slot) {
            // Resets the slot in the bot library, and the line below does the same for the plain
            // bots, so both sides enter the world with matching memory.
            bot_move2(kBotInitSlot, slot, 0, nullptr, 0, nullptr, nullptr, nullptr);
            plain.state[slot] = 1;
        }
        PlainBots slow_bots = plain;

        Save(start);
        fast = start;
        slow = start;
        for (int32_t tick = 0; tick < 4; ++tick) {
            // One seed per tick, drawn from the test's own generator, is given to both sides, so
            // neither depends on the draws the other made.
            const uint32_t seed = r.Next();
            // Both ticks work on the same globals, so each side loads its own world first and
            // saves it before the other takes over.
            Load(fast);
            SeedRandom(seed);
            SimulationTick();
            Save(fast);
            Load(slow);
            SeedRandom(seed);
            PlainTick(slow_bots);
            Save(slow);
            const std::string difference = Difference(fast, slow);
            ASSERT_EQ(difference, "") << "world " << world << " tick " << tick;
        }
        for (int32_t j = 0; j < kActorCapacity; ++j) {
            moved += fast.actors[j].X != start.actors[j].X ? 1 : 0;
            damaged += fast.actors[j].Hp != start.actors[j].Hp ? 1 : 0;
        }
        // Bot memory is carried into the next world, since the library's bots also live on between
        // worlds.
        plain = slow_bots;
    }
    // Worlds in which nothing happened would match as well, so these counts make sure that the
    // ticks really moved and hurt actors.
    EXPECT_GT(moved, 100);
    EXPECT_GT(damaged, 20);
}

}  // namespace
