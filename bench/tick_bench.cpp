// Cost of one Play tick at the level limits.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "shell/game_state.h"
#include "sim/movement.h"
#include "sim/numeric.h"
#include "sim/tick.h"
#include "sim/weapons.h"
#include "tovik/tovik.h"
#include "world/world.h"

namespace {

constexpr int32_t kBots = 100;
constexpr int32_t kCircleRadius = 900;
constexpr int32_t kCentre = 1500;
constexpr int32_t kNestedWalls = 400;

struct WorldSnapshot {
    Actor actors[kActorCapacity];
    Wall walls[kWallCapacity];
    Projectile projectiles[kProjectileCapacity];
    ShotSlot slots[kShotSlotCapacity];
    int32_t last_actor, last_wall, last_projectile, player_index;
};

WorldSnapshot Saved;

void Save() {
    std::memcpy(Saved.actors, Actors, sizeof Actors);
    std::memcpy(Saved.walls, Walls, sizeof Walls);
    std::memcpy(Saved.projectiles, Projectiles, sizeof Projectiles);
    std::memcpy(Saved.slots, ShotSlots, sizeof ShotSlots);
    Saved.last_actor = LastActor;
    Saved.last_wall = LastWall;
    Saved.last_projectile = LastProjectile;
    Saved.player_index = PlayerIndex;
}

void Restore() {
    std::memcpy(Actors, Saved.actors, sizeof Actors);
    std::memcpy(Walls, Saved.walls, sizeof Walls);
    std::memcpy(Projectiles, Saved.projectiles, sizeof Projectiles);
    std::memcpy(ShotSlots, Saved.slots, sizeof ShotSlots);
    LastActor = Saved.last_actor;
    LastWall = Saved.last_wall;
    LastProjectile = Saved.last_projectile;
    PlayerIndex = Saved.player_index;
    GameState = Play;
    MoveKeys = kMoveForward;
    for (int32_t i = 0; i <= LastActor; ++i) bot_move2(kBotInitSlot, i, 0, nullptr, 0, nullptr, nullptr, nullptr);
}

Actor& PlaceActor(int32_t i, double x, double y, double heading, int32_t side) {
    Actor& a = Actors[i];
    a = Actor{};
    a.X = static_cast<int32_t>(std::lround(x));
    a.Y = static_cast<int32_t>(std::lround(y));
    a.Heading = static_cast<int32_t>(std::lround(heading)) % 360;
    a.Side = side;
    a.Id = i;
    a.Hp = 1000000;
    SetActorSize(a, 10);
    a.Weapon = 0;
    a.Range = 5000;
    a.FireHeld = 1;  // everybody fires a ray in this tick
    return a;
}

// A 16 x 16 wall centred `ahead` units in front of the actor.
void WallAhead(int32_t w, const Actor& a, int32_t ahead) {
    const int32_t cx = a.X + static_cast<int32_t>(std::lround(SinDeg(a.Heading) * ahead));
    const int32_t cy = a.Y - static_cast<int32_t>(std::lround(CosDeg(a.Heading) * ahead));
    Walls[w] = Wall{cx - 8, cy - 8, cx + 8, cy + 8};
}

// The player in the middle walks and fires; 100 hostile bots on a circle around it face
// it, each with a small wall straight ahead: the wall hides the player, so every bot
// seeks it at full speed and walks into its wall at a heading off the axes, which runs
// all three wall passes. 400 nested boxes enclose everybody, so no wall is far enough
// to be passed over at once. 202 projectiles, two per character, are in flight.
void BuildWorstCase() {
    ResetWorld();
    ResetGameState();
    ResetWeapons();
    WeaponTypes[0] = WeaponType{kWeaponHitscan, 0, 5000, 1, {}};
    PlayerIndex = 0;
    LastActor = kBots;
    Actor& player = PlaceActor(0, kCentre, kCentre, 45, kSidePlayer);
    int32_t w = 0;
    WallAhead(w++, player, 24);
    for (int32_t k = 1; k <= kBots; ++k) {
        const double bearing = 3.6 * (k - 1) + 1.7;  // from the player; never on an axis
        Actor& bot = PlaceActor(k, kCentre + kCircleRadius * std::sin(bearing * kDegToRad),
                                kCentre - kCircleRadius * std::cos(bearing * kDegToRad), bearing + 180, kSideHostile);
        bot.Speed = 15;
        WallAhead(w++, bot, 30);
    }
    for (int32_t n = 0; n < kNestedWalls; ++n) Walls[w++] = Wall{500 - n, 500 - n, 2500 + n, 2500 + n};
    LastWall = w - 1;
    for (int32_t i = 0; i <= LastActor; ++i) {
        for (int32_t copy = 0; copy < 2; ++copy) {
            const Actor& a = Actors[i];
            Projectile& p = Projectiles[++LastProjectile];
            const int32_t x = kCentre - 300 + 6 * i;
            const int32_t y = kCentre - 300 + 600 * copy;
            p = Projectile{x, y, x, y, (a.Heading + 90 * copy) % 360 + 1, kProjectileSpeed, 10, a.Id};
        }
        ShotSlots[i] = ShotSlot{1, 5};
    }
    Save();
}

// After one tick from the saved world: did every character's move touch a wall at a
// heading off the axes, so that all three wall passes ran?
bool AllThreePassesRun() {
    Restore();
    SimulationTickLocked();
    for (int32_t i = 0; i <= LastActor; ++i) {
        Actor& a = Actors[i];
        a.X = Saved.actors[i].X;
        a.Y = Saved.actors[i].Y;
        ComputeTentativeMove(i);
        if ((WallFlags(i) & kWallWholeMove) == 0 || a.Heading % 90 == 0) return false;
    }
    return true;
}

void BM_TickWorstCase(benchmark::State& state) {
    BuildWorstCase();
    if (!AllThreePassesRun()) {
        state.SkipWithError("some character's move touched no wall: not the worst case");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        Restore();
        state.ResumeTiming();
        SimulationTickLocked();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_TickWorstCase)->Unit(benchmark::kMillisecond);

}  // namespace
