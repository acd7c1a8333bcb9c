/*
 * Checks the world tables' start values and small helpers (actor sizes, lookup by Id, checkpoint
 * selection) and the conversion of text to Windows-1251. The tables are global, so tests that use
 * them call ResetWorld first.
 */
#include <gtest/gtest.h>

#include "base/cp1251.h"
#include "world/game_state.h"
#include "world/world.h"

TEST(WorldTables, StartValuesMatchAFreshProgram) {
    ResetWorld();
    EXPECT_EQ(PlayerIndex, 1);
    EXPECT_EQ(LastActor, 2);
    EXPECT_EQ(LastWall, 1);
    EXPECT_EQ(DoorCount, 1);
    EXPECT_EQ(LastCheckpoint, 0);
    EXPECT_EQ(LastKillList, 0);
    EXPECT_EQ(CurrentLevel, 0);
    EXPECT_EQ(LastLevel, 1);
    ResetGameState();
    EXPECT_EQ(GameState, Menu);
    EXPECT_EQ(ResumeState, Play);
}

// The diagonal is about 0.7071 of the radius, rounded towards minus infinity: 15 gives 10.6 and so
// 10, while -10 gives -7.07 and so -8, where plain truncation would give -7.
TEST(WorldTables, SetActorSizeRoundsTheDiagonalDown) {
    struct Case {
        int32_t radius;
        int32_t diagonal;
    };
    for (const Case c : {Case{10, 7}, Case{1, 0}, Case{0, 0}, Case{15, 10}, Case{100, 70}, Case{-10, -8}}) {
        Actor actor{};
        SetActorSize(actor, c.radius);
        EXPECT_EQ(actor.Radius, c.radius);
        EXPECT_EQ(actor.Diagonal, c.diagonal) << "radius " << c.radius;
    }
}

TEST(WorldTables, FindActorByIdFollowsMovedRecordsAndSearchesOnlyLiveOnes) {
    ResetWorld();
    LastActor = 2;
    Actors[0].Id = 0;
    Actors[1].Id = 5;  // the record of character 5 was moved into index 1
    Actors[2].Id = 2;
    Actors[3].Id = 3;  // beyond LastActor: a removed character
    EXPECT_EQ(FindActorById(5), 1);
    EXPECT_EQ(FindActorById(2), 2);
    EXPECT_EQ(FindActorById(3), -1);
    // Index 1 is live but holds Id 5, so a lookup that took the Id for an index would wrongly
    // succeed here.
    EXPECT_EQ(FindActorById(1), -1);
}

TEST(WorldTables, SelectCheckpointCopiesTheBoxAndLeavesActiveFlagsAlone) {
    ResetWorld();
    Checkpoints[3] = Checkpoint{10, 20, 30, 40, 3, 0, 0, {}};
    Checkpoints[1].Active = 1;
    SelectCheckpoint(3);
    EXPECT_EQ(CurrentCheckpoint, 3);
    EXPECT_EQ(CurrentCheckpointRect.Left, 10);
    EXPECT_EQ(CurrentCheckpointRect.Top, 20);
    EXPECT_EQ(CurrentCheckpointRect.Right, 30);
    EXPECT_EQ(CurrentCheckpointRect.Bottom, 40);
    EXPECT_EQ(Checkpoints[3].Active, 0);
    EXPECT_EQ(Checkpoints[1].Active, 1);
}

TEST(Cp1251Text, ConvertsCyrillicAndKeepsAscii) {
    constexpr auto text = Cp1251(u8"Ёж ёж АЯая ok");
    // Ё and ё lie outside the block 0xC0 to 0xFF that holds the other letters, hence 0xA8 and
    // 0xB8. The final 0 checks the terminator too.
    const unsigned char expected[] = {0xA8, 0xE6, ' ', 0xB8, 0xE6, ' ', 0xC0, 0xDF, 0xE0, 0xFF, ' ', 'o', 'k', 0};
    for (std::size_t i = 0; i < sizeof expected; ++i) {
        EXPECT_EQ(static_cast<unsigned char>(text[i]), expected[i]) << "byte " << i;
    }
}
