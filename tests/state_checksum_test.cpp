// The state checksum of demos: each state word that decides what an input does next
// changes the game part of the checksum, and only that part.
#include <gtest/gtest.h>

#include <cstdint>

#include "shell/game_main.h"
#include "shell/state_checksum.h"
#include "world/game_state.h"
#include "world/picture.h"

namespace {

TEST(StateChecksum, EveryDecidingStateWordCounts) {
    struct Case {
        const char* name;
        int32_t* word;
    };
    const Case cases[] = {
        {"GameState", &GameState},
        {"ResumeState", &ResumeState},
        {"MoveKeys", &MoveKeys},
        {"QuitRequested", &QuitRequested},
        {"LevelEntered (what ESC in the menu does)", &LevelEntered},
        {"PictureReshown (what SPACE on a picture does)", &PictureReshown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetGameProgram();
        const StateChecksum before = ComputeStateChecksum();
        *c.word ^= 1;
        const StateChecksum after = ComputeStateChecksum();
        EXPECT_NE(after.Game, before.Game);
        EXPECT_EQ(after.World, before.World);
        EXPECT_EQ(after.Random, before.Random);
        EXPECT_EQ(StateChecksumDifference(before, after), "game state");
    }
    ResetGameProgram();
}

}  // namespace
