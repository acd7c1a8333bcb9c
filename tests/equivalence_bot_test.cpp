// The bot module's decisions (its sight tests through a tree of wall boxes, laid out
// once while the wall table stays the same) against the plain decision that tests every
// wall, on random worlds: every bot's record must be identical after every decision.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "equivalence_plain_bots.h"
#include "equivalence_support.h"
#include "tovik/tovik.h"

namespace {

using namespace equivalence;

TEST_F(EquivalenceTest, BotDecisions) {
    Random r(0x5EED0003);
    PlainBots plain;
    PrimeBots(plain);
    std::vector<Actor> fast(kActorCapacity);
    std::vector<Actor> slow(kActorCapacity);
    int32_t engaged = 0;
    for (int32_t world = 0; world < 150; ++world) {
        WideWorld = world % 4 == 3;
        // Some tables full of walls, so that the sight tests' tree of boxes is deep.
        FillRandomWorld(r, world % 5 == 4 ? r.Range(300, kWallCapacity - 1) : r.Range(-1, 40), r.Range(1, 20));
        // Many characters on or next to wall corners: sight lines along edges and
        // past corners.
        for (int32_t j = 0; j <= LastActor; ++j)
            if (r.Percent(50)) GrazingPoint(r, &Actors[j].X, &Actors[j].Y);
        for (int32_t slot = 0; slot <= LastActor; ++slot) {
            bot_move2(kBotInitSlot, slot, 0, nullptr, 0, nullptr, nullptr, nullptr);
            plain.state[slot] = 1;
        }
        std::memcpy(fast.data(), Actors, sizeof Actors);
        std::memcpy(slow.data(), Actors, sizeof Actors);
        // A few rounds, the characters wandering a little in between, so that bots
        // engage, keep or lose their targets.
        for (int32_t round = 0; round < 3; ++round) {
            for (int32_t i = 0; i <= LastActor; ++i) {
                if (i == PlayerIndex) continue;
                int32_t zero = 0;
                bot_move2(fast[i].Id, PlayerIndex, LastActor, fast.data(), LastWall, Walls, &zero,
                          &fast[i].AiReserved);
                PlainDecide(plain, slow[i].Id, PlayerIndex, LastActor, slow.data(), LastWall, Walls);
                ASSERT_EQ(std::memcmp(&fast[i], &slow[i], sizeof(Actor)), 0)
                    << "world " << world << " round " << round << " bot " << i << ": heading " << fast[i].Heading
                    << " vs " << slow[i].Heading << ", speed " << fast[i].Speed << " vs " << slow[i].Speed
                    << ", fire " << fast[i].FireHeld << " vs " << slow[i].FireHeld << ", state " << fast[i].AiState
                    << " vs " << slow[i].AiState << ", target " << fast[i].AiTarget << " vs " << slow[i].AiTarget;
                engaged += slow[i].AiState == 2 ? 1 : 0;
            }
            for (int32_t i = 0; i <= LastActor; ++i) {
                const int32_t dx = r.Range(-30, 30);
                const int32_t dy = r.Range(-30, 30);
                fast[i].X = slow[i].X = WrapAdd(slow[i].X, dx);
                fast[i].Y = slow[i].Y = WrapAdd(slow[i].Y, dy);
            }
            // The module lays the walls out once for as long as the table stays the same:
            // a wall moved in place, one more or one less must be seen at the next decision.
            if (LastWall >= 0 && r.Percent(50)) {
                Wall& w = Walls[r.Range(0, LastWall)];
                const int32_t shift = r.Range(-40, 40);
                if (r.Percent(50)) {
                    w.Left = WrapAdd(w.Left, shift);
                    w.Right = WrapAdd(w.Right, shift);
                } else {
                    w.Top = WrapAdd(w.Top, shift);
                }
            }
            if (r.Percent(20)) LastWall = std::max(-1, std::min(LastWall + r.Range(-1, 1), kWallCapacity - 2));
        }
    }
    WideWorld = false;
    EXPECT_GT(engaged, 300);
}

}  // namespace
