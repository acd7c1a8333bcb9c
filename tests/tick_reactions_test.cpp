// What the game does after a tick with what happened in it: the pad rumbles once for a
// tick that hurt the player, never for anyone else's hurt, and the events are forgotten.
#include <gtest/gtest.h>

#include <vector>

#include "platform/platform_headless.h"
#include "game/tick_reactions.h"
#include "world/tick_events.h"

namespace {

using K = TickEventKind;

TEST(TickReactionsTest, ThePadRumblesOnceForATickThatHurtThePlayer) {
    struct Case {
        const char* name;
        std::vector<K> happened;
        int32_t rumbles;
    };
    const Case cases[] = {
        {"nothing", {}, 0},
        {"a character hit and killed", {K::Shot, K::Hit, K::Death}, 0},
        {"the player hit", {K::Shot, K::PlayerHit}, 1},
        {"the player hit twice", {K::PlayerHit, K::Impact, K::PlayerHit}, 1},
        {"the player killed", {K::PlayerDeath}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        headless::Reset();
        TickEvents().Clear();
        for (K kind : c.happened) NoteTickEvent(kind, 0, 0, 0);
        ReactToTick();
        EXPECT_EQ(headless::Rumbles(), c.rumbles);
        EXPECT_EQ(TickEvents().Size(), 0);
        ReactToTick();  // the next tick, in which nothing happened
        EXPECT_EQ(headless::Rumbles(), c.rumbles);
    }
    headless::Reset();
}

}  // namespace
