// Cost of the bots' decisions in one tick, through the module's exports.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "tovik/tovik.h"

namespace {

constexpr int32_t kActorRecords = 110;
constexpr int32_t kWallRecords = 510;
constexpr int32_t kHostiles = 50;          // slots 0..49
constexpr int32_t kPlayerSide = 51;        // slots 50..100, the player last
constexpr int32_t kLastActor = kHostiles + kPlayerSide - 1;
constexpr int32_t kPlayerIndex = kLastActor;
constexpr int32_t kLastWall = 500;

// The worst tick: every bot is searching (a level has just started), and
//  - every enemy a bot meets in index order is nearer than the one before, so each
//    of them costs a sight test, and the one found costs another while engaging;
//  - no wall blocks any of these sight lines, so every test runs over all 501 walls,
//  - yet every sight line crosses all four edge lines of every wall, so each wall
//    costs all four divisions.
// Hostiles stand in a row near the top left corner, the player's side in a row near
// the bottom right, each row ordered towards the other; the walls are small boxes in
// the bottom left, below every line between the two rows.
void BuildWorstCase(std::vector<Actor>& actors, std::vector<Wall>& walls) {
    for (int32_t k = 0; k < kHostiles; ++k) {
        Actor& a = actors[k];
        a.X = 100 + 5 * k;
        a.Y = 100;
        a.Side = 1;
        a.Id = k;
    }
    for (int32_t j = 0; j < kPlayerSide; ++j) {
        Actor& a = actors[kHostiles + j];
        a.X = 2800 - 5 * j;
        a.Y = 2800;
        a.Side = 8;
        a.Id = kHostiles + j;
    }
    for (int32_t w = 0; w <= kLastWall; ++w) {
        const int32_t left = 400 + 45 * (w % 21);
        const int32_t top = 2000 + 28 * (w / 21);
        walls[w] = Wall{left, top, left + 10, top + 10};
    }
}

void RunTick(std::vector<Actor>& actors, std::vector<Wall>& walls) {
    for (int32_t i = 0; i <= kLastActor; ++i) bot_move2(kBotInitSlot, i, 0, nullptr, 0, nullptr, nullptr, nullptr);
    int32_t zero = 0;
    for (int32_t i = 0; i <= kLastActor; ++i) {
        if (i == kPlayerIndex) continue;
        bot_move2(actors[i].Id, kPlayerIndex, kLastActor, actors.data(), kLastWall, walls.data(), &zero,
                  &actors[i].AiReserved);
    }
}

void BM_BotDecisionsWorstCase(benchmark::State& state) {
    std::vector<Actor> actors(kActorRecords);
    std::vector<Wall> walls(kWallRecords);
    BuildWorstCase(actors, walls);

    // Every bot must see its target: a blocked sight line would end a test early.
    RunTick(actors, walls);
    for (int32_t i = 0; i <= kLastActor; ++i) {
        if (i != kPlayerIndex && actors[i].AiState != 2) {
            state.SkipWithError("a bot found no visible target: not the worst case");
            return;
        }
    }

    for (auto _ : state) {
        RunTick(actors, walls);
        benchmark::DoNotOptimize(actors.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BotDecisionsWorstCase)->Unit(benchmark::kMillisecond);

}  // namespace
