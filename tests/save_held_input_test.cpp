#include <gtest/gtest.h>

#include "save_game_fixture.h"
#include "sim/tick.h"
#include "world/projectiles.h"
#include "world/world.h"

namespace {

// A level in play; each case holds and releases around F5 and F9 and looks at what
// the loaded game holds.
using SaveHeldInputTest = SaveGameFixture;

struct HeldCase {
    const char* name;
    void (*before_save)();
    void (*between)();  // after F5, before F9
    int32_t move_keys;  // after the load
    int32_t fire_held;
    int32_t shot_request;
};

TEST_F(SaveHeldInputTest, ALoadHoldsOnlyWhatIsHeldNow) {
    const HeldCase cases[] = {
        {"W held at the save, released before the load", [] { Press(platform::KeyW); },
         [] { Release(platform::KeyW); }, 0, 0, 0},
        {"fire held at the save, released before the load", [] { Send(platform::MsgLButtonDown); },
         [] { Send(platform::MsgLButtonUp); }, 0, 0, 0},
        {"shot key held at the save, released before the load", [] { Press(platform::KeyF4); },
         [] { Release(platform::KeyF4); }, 0, 0, 0},
        {"W and fire pressed after the save, held at the load", [] {},
         [] {
             Press(platform::KeyW);
             Send(platform::MsgLButtonDown);
         },
         kMoveForward, 1, 0},
        {"D held throughout", [] { Press(platform::KeyD); }, [] {}, kMoveRight, 0, 0},
    };
    for (const HeldCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        c.before_save();
        SimulationTick();  // the save walks or fires
        Press(platform::KeyF5);
        c.between();
        Press(platform::KeyF9);
        EXPECT_EQ(MoveKeys, c.move_keys);
        EXPECT_EQ(Actors[PlayerIndex].FireHeld, c.fire_held);
        EXPECT_EQ(ShotSlots[PlayerIndex].Request, c.shot_request);
        if (c.move_keys == 0) {
            const int32_t x = Actors[PlayerIndex].X;
            const int32_t y = Actors[PlayerIndex].Y;
            for (int i = 0; i < 10; ++i) SimulationTick();
            EXPECT_EQ(Actors[PlayerIndex].X, x);
            EXPECT_EQ(Actors[PlayerIndex].Y, y);
        }
        TearDown();
    }
}

// F3, F5, F3, F9 and the other way round: the debug mode stays what the player has now.
TEST_F(SaveHeldInputTest, ALoadLeavesTheDebugModeAsItIs) {
    for (const int32_t now : {0, 1}) {
        SCOPED_TRACE(now);
        DebugMode = 1 - now;
        Press(platform::KeyF5);
        DebugMode = now;
        Press(platform::KeyF9);
        ASSERT_EQ(GameState, Play);
        EXPECT_EQ(DebugMode, now);
    }
}

}  // namespace
