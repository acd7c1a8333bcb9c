// The pad rumbles when the player is hit in play: the game tells the platform, which
// no longer watches the player's hit points itself.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/platform_headless.h"
#include "shell/hit_rumble.h"
#include "world/game_state.h"
#include "world/world.h"

namespace {

struct RumbleCase {
    const char* what;
    std::vector<std::pair<int32_t, int32_t>> passes;  // (GameState, the player's Hp) at each pass
    int32_t rumbles;
};

const RumbleCase kCases[] = {
    {"a hit in play", {{Play, 100}, {Play, 93}}, 1},
    {"two hits", {{Play, 100}, {Play, 93}, {Play, 93}, {Play, 80}}, 2},
    {"no change", {{Play, 100}, {Play, 100}}, 0},
    {"healed by a debug key", {{Play, 93}, {Play, 100}}, 0},
    {"fewer hit points after the menu (a new level)", {{Play, 100}, {Menu, 100}, {Play, 50}}, 0},
    {"the first pass of play", {{Menu, 0}, {Play, 10}}, 0},
    {"the debug key's loss outside play", {{Help, 100}, {Help, 90}}, 0},
};

TEST(HitRumbleTest, RumblesOncePerDropOfThePlayersHitPointsInPlay) {
    for (const RumbleCase& c : kCases) {
        headless::Reset();
        ResetWorld();
        ResetGameState();
        ResetHitRumble();
        PlayerIndex = 0;
        LastActor = 0;
        for (const auto& [state, hp] : c.passes) {
            GameState = state;
            Actors[0].Hp = hp;
            RumbleWhenPlayerHit();
        }
        EXPECT_EQ(headless::Rumbles(), c.rumbles) << c.what;
    }
    headless::Reset();
    ResetWorld();
    ResetGameState();
}

}  // namespace
