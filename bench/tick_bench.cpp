// Cost of one Play tick at the level limits.
#include <benchmark/benchmark.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "audio/sound_events.h"
#include "shell/demo_recorder.h"
#include "shell/state_checksum.h"
#include "game/tick_reactions.h"
#include "sim/movement.h"
#include "sim/numeric.h"
#include "sim/tick.h"
#include "sim/weapons.h"
#include "tovik/tovik.h"
#include "world/game_state.h"
#include "world/world.h"

namespace {

constexpr int32_t kActorLimit = 101;  // a level's limits
constexpr int32_t kWallLimit = 501;
constexpr int32_t kBots = 100;
constexpr int32_t kPlayer = kBots;  // the last index: every ray meets the bots first
constexpr int32_t kCircleRadius = 900;
constexpr int32_t kCentre = 1500;
constexpr double kBotSpacing = 3.6;  // degrees between neighbouring bots
constexpr int32_t kGapRadii[] = {300, 450, 600, 750};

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
    // Every bot starts searching, as on the tick that follows a level start: the ones
    // that see the player search and engage in the same decision.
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

// A square wall of half-size `half` centred `ahead` units along the actor's heading
// (negative: behind it).
void WallAlongHeading(int32_t w, const Actor& a, int32_t ahead, int32_t half) {
    const int32_t cx = a.X + static_cast<int32_t>(std::lround(SinDeg(a.Heading) * ahead));
    const int32_t cy = a.Y - static_cast<int32_t>(std::lround(CosDeg(a.Heading) * ahead));
    Walls[w] = Wall{cx - half, cy - half, cx + half, cy + half};
}

// The player in the middle walks into a wall and fires; 100 hostile bots on a circle
// around it face it. Every other bot has a wall straight ahead that hides the player:
// it seeks the player at full speed and walks into that wall. The others see the
// player, so they search and engage it, sight-testing the whole wall table twice,
// and stand with a wall against their backs. Every character thus touches a wall at
// a heading off the axes, which runs all three wall passes. The touched walls come
// last in the table, so every pass and every blocked sight line goes through the
// others first: 400 small walls in the gaps between the sight lines, inside their
// boxes but beside them, so that no cheap test passes them over. Every bot's ray
// crosses the circle, meeting all characters before the player at the last index;
// 202 projectiles, two per character, are in flight.
void BuildWorstCase() {
    ResetWorld();
    ResetGameState();
    ResetWeapons();
    WeaponTypes[0] = WeaponType{kWeaponHitscan, 0, 5000, 1, {}};
    PlayerIndex = kPlayer;
    LastActor = kBots;
    int32_t w = 0;
    for (int32_t k = 0; k < kBots; ++k) {
        const double gap = kBotSpacing * k + 1.7 + kBotSpacing / 2;
        for (int32_t radius : kGapRadii) {
            const int32_t cx = kCentre + static_cast<int32_t>(std::lround(radius * std::sin(gap * kDegToRad)));
            const int32_t cy = kCentre - static_cast<int32_t>(std::lround(radius * std::cos(gap * kDegToRad)));
            Walls[w++] = Wall{cx - 2, cy - 2, cx + 2, cy + 2};
        }
    }
    for (int32_t k = 0; k < kBots; ++k) {
        const double bearing = kBotSpacing * k + 1.7;  // from the player; never on an axis
        Actor& bot = PlaceActor(k, kCentre + kCircleRadius * std::sin(bearing * kDegToRad),
                                kCentre - kCircleRadius * std::cos(bearing * kDegToRad), bearing + 180, kSideHostile);
        if (k % 2 == 0) {
            bot.Speed = 15;
            WallAlongHeading(w++, bot, 30, 8);
        } else {
            WallAlongHeading(w++, bot, -8, 5);
        }
    }
    // The player faces the seeking bot straight below it and walks into a wall no wider
    // than a line, which hides no other bot's sight line.
    PlaceActor(kPlayer, kCentre, kCentre, 182, kSidePlayer);
    Walls[w++] = Wall{kCentre, kCentre + 12, kCentre, kCentre + 40};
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

const char* Because(const char* what, int32_t i) {
    static char text[96];
    std::snprintf(text, sizeof text, "not the worst case: character %d %s", i, what);
    return text;
}

// Every character's move from its saved place touches a wall at a heading off the axes,
// so that all three wall passes run.
const char* WhyNotEveryMoveSlides() {
    for (int32_t i = 0; i <= LastActor; ++i) {
        Actor& a = Actors[i];
        a.X = Saved.actors[i].X;
        a.Y = Saved.actors[i].Y;
        ComputeTentativeMove(i);
        if ((WallFlags(i) & kWallWholeMove) == 0) return Because("touches no wall", i);
        if (a.Heading % 90 == 0) return Because("heads along an axis: no sliding passes", i);
    }
    return nullptr;
}

// One tick from the saved world must show the case described above: every bot engaging
// or seeking at full speed, and every character's move touching a wall at a heading
// off the axes, so that all three wall passes ran.
const char* WhyNotWorstCase() {
    Restore();
    SimulationTick();
    if (LastWall != 500) return "the wall table is not full";
    if (LastActor != kBots) return "a character is missing";
    for (int32_t i = 0; i < kBots; ++i) {
        const Actor& a = Actors[i];
        const bool engaging = a.AiState == 2;
        const bool seeking = a.AiState == 1 && a.Speed == 15;
        if (i % 2 == 1 && !engaging) return Because("sees the player but does not engage it", i);
        if (i % 2 == 0 && !seeking) return Because("does not walk up to the player", i);
    }
    return WhyNotEveryMoveSlides();
}

// recorded: a demo is being recorded, so every tick is noted and every 100th also
// takes the state's checksum.
// One tick per iteration, each from the saved world, with the game's reactions to it
// (sound, rumble) as the timer runs them; recorded: the tick is also noted in the demo
// being recorded.
void TimeTicksFromSavedWorld(benchmark::State& state, bool recorded) {
    for (auto _ : state) {
        state.PauseTiming();
        Restore();
        state.ResumeTiming();
        SimulationTick();
        if (recorded) DemoRecordTick();
        ReactToTick();
        benchmark::ClobberMemory();
    }
}

void RunTickWorstCase(benchmark::State& state, bool recorded) {
    BuildWorstCase();
    if (const char* why = WhyNotWorstCase()) {
        state.SkipWithError(why);
        return;
    }
    std::string problem;
    const std::string demo = (std::filesystem::temp_directory_path() / "zelvar-bench.demo").string();
    if (recorded && !DemoStartRecording(demo.c_str(), &problem)) {
        state.SkipWithError(problem.c_str());
        return;
    }
    TimeTicksFromSavedWorld(state, recorded);
    ResetDemoRecorder();
}

void BM_TickWorstCase(benchmark::State& state) { RunTickWorstCase(state, false); }
BENCHMARK(BM_TickWorstCase)->Unit(benchmark::kMillisecond);

void BM_TickWorstCaseRecorded(benchmark::State& state) { RunTickWorstCase(state, true); }
BENCHMARK(BM_TickWorstCaseRecorded)->Unit(benchmark::kMillisecond);

// The same tick while sound is on and its ring is full (the audio side stalled): every
// shot, hit and death is placed from the player and then dropped, never waited on.
void BM_TickWorstCaseSoundQueueFull(benchmark::State& state) {
    BuildWorstCase();
    if (const char* why = WhyNotWorstCase()) {
        state.SkipWithError(why);
        return;
    }
    SetSoundListening(true);
    while (GameSoundQueue().Push({})) {
    }
    const uint32_t dropped_before = GameSoundQueue().Dropped();
    TimeTicksFromSavedWorld(state, false);
    state.counters["dropped_per_tick"] = benchmark::Counter(
        static_cast<double>(GameSoundQueue().Dropped() - dropped_before) / static_cast<double>(state.iterations()));
    SetSoundListening(false);
    GameSoundQueue().Clear();
}
BENCHMARK(BM_TickWorstCaseSoundQueueFull)->Unit(benchmark::kMillisecond);

// The one tick in a hundred that also takes the state's checksum: its extra cost.
void BM_DemoCheckpoint(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(ComputeStateChecksum());
}
BENCHMARK(BM_DemoCheckpoint)->Unit(benchmark::kMicrosecond);

// Both sides mixed in the table: hostiles at the even indices, the player's side at
// the odd ones, the player last. Hostiles stand in a row near the top of the world,
// ordered towards the other row near the bottom, so that every enemy a bot meets in
// index order is nearer than the one before: every bot sight-tests every enemy (about
// half the table) and engages the last. No wall hides any of these sight lines:
//  - each character has a small wall against its back (behind it, away from every
//    enemy), at a heading off the axes, so all three wall passes run;
//  - the other walls stand in the bottom left, inside the boxes of many sight lines
//    but beside all of them.
// Everybody fires a ray along its heading through the other row; two projectiles per
// character are in flight.
constexpr int32_t kMixedSpacing = 24;

void BuildMixedWorstCase(int32_t characters, int32_t walls) {
    ResetWorld();
    ResetGameState();
    ResetWeapons();
    WeaponTypes[0] = WeaponType{kWeaponHitscan, 0, 5000, 1, {}};
    LastActor = characters - 1;
    PlayerIndex = LastActor;
    int32_t w = 0;
    for (int32_t i = 0; i < characters; ++i) {
        const int32_t k = i / 2;
        const bool hostile = i % 2 == 0 && i != PlayerIndex;
        // Bots face the other row, a little off the axes. The player walks away from
        // it, into a wall.
        const bool player = i == PlayerIndex;
        const double heading = hostile || player ? 150 + i % 7 : 330 + i % 7;
        Actor& a = hostile ? PlaceActor(i, 150 + kMixedSpacing * k, 200, heading, kSideHostile)
                           : PlaceActor(i, 2850 - kMixedSpacing * k, 2800, heading, kSidePlayer);
        if (player)
            WallAlongHeading(w++, a, 22, 5);
        else
            WallAlongHeading(w++, a, -8, 5);
    }
    for (int32_t n = 0; w < walls; ++n) {
        const int32_t left = 150 + 40 * (n % 21);
        const int32_t top = 1850 + 40 * (n / 21 % 22);
        Walls[w++] = Wall{left, top, left + 4 + n % 5, top + 4 + n % 3};
    }
    LastWall = walls - 1;
    for (int32_t i = 0; i <= LastActor; ++i) {
        for (int32_t copy = 0; copy < 2; ++copy) {
            const Actor& a = Actors[i];
            Projectile& p = Projectiles[++LastProjectile];
            const int32_t x = 700 + 15 * i;
            const int32_t y = 900 + 1200 * copy;
            p = Projectile{x, y, x, y, (a.Heading + 90 * copy) % 360 + 1, kProjectileSpeed, 10, a.Id};
        }
        ShotSlots[i] = ShotSlot{1, 5};
    }
    Save();
}

bool IsEnemyOf(const Actor& bot, const Actor& other) {
    return (bot.Side == kSideHostile && other.Side == kSidePlayer) ||
           (bot.Side == kSidePlayer && other.Side < kSidePlayer);
}

const char* WhyNotMixedWorstCase() {
    Restore();
    for (int32_t i = 0; i <= LastActor; ++i) {
        if (i == PlayerIndex) continue;
        const Actor& bot = Actors[i];
        int32_t nearest = INT32_MAX;
        int32_t enemies = 0;
        for (int32_t j = 0; j <= LastActor; ++j) {
            const Actor& other = Actors[j];
            if (!IsEnemyOf(bot, other)) continue;
            const int32_t m = std::abs(other.X - bot.X) + std::abs(other.Y - bot.Y);
            if (m >= nearest) return Because("meets an enemy that is not nearer than the one before", i);
            nearest = m;
            ++enemies;
        }
        if (2 * enemies + 2 < LastActor) return Because("has fewer enemies than half the table", i);
    }
    SimulationTick();
    for (int32_t i = 0; i <= LastActor; ++i) {
        if (i != PlayerIndex && Actors[i].AiState != 2) return Because("engages nobody", i);
    }
    return WhyNotEveryMoveSlides();
}

void RunMixedTicks(benchmark::State& state, int32_t characters, int32_t walls) {
    BuildMixedWorstCase(characters, walls);
    if (const char* why = WhyNotMixedWorstCase()) {
        state.SkipWithError(why);
        return;
    }
    TimeTicksFromSavedWorld(state, false);
}

void BM_TickMixedWorstCase(benchmark::State& state) { RunMixedTicks(state, kActorLimit, kWallLimit); }
BENCHMARK(BM_TickMixedWorstCase)->Unit(benchmark::kMillisecond);

// The same tick with a quarter, half and all of the walls and of the characters.
void BM_TickMixedScaling(benchmark::State& state) {
    const int32_t walls = static_cast<int32_t>(state.range(0));
    const int32_t characters = static_cast<int32_t>(state.range(1));
    RunMixedTicks(state, characters, walls);
    state.counters["walls"] = walls;
    state.counters["characters"] = characters;
}
BENCHMARK(BM_TickMixedScaling)
    ->ArgsProduct({{kWallLimit / 4, kWallLimit / 2, kWallLimit}, {kActorLimit / 4, kActorLimit / 2, kActorLimit}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
