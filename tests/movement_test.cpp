#include <gtest/gtest.h>

#include "sim/movement.h"
#include "sim/random.h"
#include "sim/weapons.h"
#include "world/game_state.h"
#include "world/world.h"
#include "world_fixture.h"

namespace {

// One player (index 0) alone in an empty world unless a test adds more.
class MovementTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetPlayWorld();
        AddActor(500, 500, 10);
    }
    static Actor& AddActor(int32_t x, int32_t y, int32_t radius) {
        Actor& a = PlaceActor(x, y, radius);
        a.Hp = 100;
        return a;
    }
    static void AddWall(int32_t left, int32_t top, int32_t right, int32_t bottom) {
        PlaceWall(left, top, right, bottom);
    }
    // A bot at index 1 walking along its heading.
    static Actor& AddWalkingBot(int32_t x, int32_t y, int32_t heading, int32_t speed) {
        Actor& bot = AddActor(x, y, 10);
        bot.Heading = heading;
        bot.Speed = speed;
        return bot;
    }
};

}  // namespace

TEST_F(MovementTest, PlayerMovesByTheHeldKeysRelativeToItsHeading) {
    struct Case {
        int32_t heading, keys, debug;
        int32_t x, y, speed;
    };
    const Case cases[] = {
        {90, 1, 0, 510, 500, 10},  // the tiny -cos 90 * 10 vanishes in the sum
        {0, 1, 0, 500, 490, 10},   {0, 1, 1, 500, 450, 50},  {0, 2, 0, 500, 503, 3},
        {0, 13, 0, 500, 490, 10},  {0, 14, 0, 500, 503, 3},  {0, 4, 0, 495, 500, 5},
        {0, 7, 0, 495, 500, 5},    {0, 8, 0, 505, 500, 5},   {0, 11, 0, 505, 500, 5},
        {0, 5, 0, 495, 495, 7},    {0, 9, 0, 504, 495, 7},   {0, 6, 0, 495, 504, 6},
        {0, 10, 0, 504, 504, 6},   {180, 1, 0, 500, 510, 10}, {359, 8, 0, 504, 499, 5},
        // Opposite keys cancel; nothing moves and Speed keeps its old value.
        {0, 3, 0, 500, 500, 77},   {0, 12, 0, 500, 500, 77}, {0, 15, 0, 500, 500, 77},
        {0, 0, 0, 500, 500, 77},   {0, 16, 0, 500, 500, 77},
    };
    for (const Case& c : cases) {
        Actor& p = Actors[0];
        p.X = 500;
        p.Y = 500;
        p.Heading = c.heading;
        p.Speed = 77;
        MoveKeys = c.keys;
        DebugMode = c.debug;
        MoveActors();
        EXPECT_EQ(p.X, c.x) << "heading " << c.heading << " keys " << c.keys;
        EXPECT_EQ(p.Y, c.y) << "heading " << c.heading << " keys " << c.keys;
        EXPECT_EQ(p.Speed, c.speed) << "heading " << c.heading << " keys " << c.keys;
    }
}

TEST_F(MovementTest, PlayerLookVectorIsSixtyUnitsAlongTheHeadingRoundedHalfUp) {
    struct Case {
        int32_t heading, look_x, look_y;
    };
    for (const Case c : {Case{0, 0, -60}, Case{90, 60, 0}, Case{45, 42, -42}, Case{225, -42, 42}, Case{30, 30, -52}}) {
        Actors[0].Heading = c.heading;
        MoveActors();
        EXPECT_EQ(Actors[0].LookX, c.look_x) << c.heading;
        EXPECT_EQ(Actors[0].LookY, c.look_y) << c.heading;
    }
}

TEST_F(MovementTest, BotWalksAlongItsHeadingAndLooksFurtherWhenFaster) {
    struct Case {
        int32_t heading, speed;
        int32_t x, y, look_x, look_y;
    };
    const Case cases[] = {
        {0, 15, 500, 485, 0, -67},
        {0, 0, 500, 500, 0, -60},
        {90, 5, 505, 500, 62, 0},
        {135, 15, 510, 510, 47, 47},
        // Speed is unsigned: -1 is a step of 4294967295 that leaves the world, not a step back.
        {0, -1, 500, 500, 0, -500},
    };
    for (const Case& c : cases) {
        LastActor = 0;
        Actors[0].X = 2000;  // the player, out of the way
        AddWalkingBot(500, 500, c.heading, c.speed);
        MoveActors();
        const Actor& bot = Actors[1];
        EXPECT_EQ(bot.X, c.x) << "heading " << c.heading << " speed " << c.speed;
        EXPECT_EQ(bot.Y, c.y) << "heading " << c.heading << " speed " << c.speed;
        EXPECT_EQ(bot.LookX, c.look_x) << "heading " << c.heading << " speed " << c.speed;
        EXPECT_EQ(bot.LookY, c.look_y) << "heading " << c.heading << " speed " << c.speed;
    }
}

TEST_F(MovementTest, LookVectorIsClippedToTheWorld) {
    Actors[0].X = 20;
    Actors[0].Heading = 270;
    MoveActors();
    EXPECT_EQ(Actors[0].LookX, -20);
    EXPECT_EQ(Actors[0].LookY, 0);
    // From outside the world it stays as computed.
    Actors[0].X = -5;
    MoveActors();
    EXPECT_EQ(Actors[0].X, -5);
    EXPECT_EQ(Actors[0].LookX, -60);
}

TEST_F(MovementTest, HeadingOnAnAxisStopsDeadAtAWall) {
    struct Case {
        int32_t heading, keys;
    };
    // A wall box around the player's spot at 4 units' distance on every side, so any
    // move touches it; strafing diagonally at heading 0 does not slide either.
    AddWall(470, 470, 530, 486);
    AddWall(470, 514, 530, 530);
    AddWall(470, 470, 486, 530);
    AddWall(514, 470, 530, 530);
    for (const Case c : {Case{0, 1}, Case{90, 1}, Case{180, 1}, Case{270, 1}, Case{0, 5}, Case{-90, 1}}) {
        Actors[0].X = 500;
        Actors[0].Y = 500;
        Actors[0].Heading = c.heading;
        MoveKeys = c.keys;
        Actors[0].CanMove = 1;
        ComputeTentativeMove(0);
        EXPECT_EQ(WallFlags(0), 13) << "heading " << c.heading << " keys " << c.keys;
        MoveActors();
        EXPECT_EQ(Actors[0].CanMove, 0) << "heading " << c.heading;
        EXPECT_EQ(Actors[0].X, 500) << "heading " << c.heading;
        EXPECT_EQ(Actors[0].Y, 500) << "heading " << c.heading;
    }
}

TEST_F(MovementTest, DiagonalMoveSlidesAlongAWallParallelToAnAxis) {
    // A bot at (500, 500) heading 45 at speed 10 aims for (507, 492).
    struct Case {
        const char* what;
        Wall wall;
        int32_t flags, x, y;
    };
    const Case cases[] = {
        {"long wall above: keep the x part", {0, 400, 2999, 485}, 5, 507, 500},
        {"long wall to the right: keep the y part", {515, 0, 600, 2999}, 9, 500, 492},
        {"no wall in reach", {0, 400, 2999, 470}, 12, 507, 492},
    };
    for (const Case& c : cases) {
        LastWall = -1;
        AddWall(c.wall.Left, c.wall.Top, c.wall.Right, c.wall.Bottom);
        LastActor = 0;
        Actors[0].X = 2000;
        AddWalkingBot(500, 500, 45, 10);
        ComputeTentativeMove(1);
        EXPECT_EQ(WallFlags(1), c.flags) << c.what;
        MoveActors();
        EXPECT_EQ(Actors[1].X, c.x) << c.what;
        EXPECT_EQ(Actors[1].Y, c.y) << c.what;
    }
}

TEST_F(MovementTest, ConvexCornerPicksTheAxisByTheParityOfARandomDraw) {
    // Only the whole diagonal move reaches the corner; either axis alone is free.
    AddWall(513, 400, 600, 486);
    bool seen_odd = false;
    bool seen_even = false;
    for (uint32_t seed = 1; seed <= 8; ++seed) {
        SeedRandom(seed);
        const bool odd = NextRandom() % 2 != 0;
        SeedRandom(seed);
        LastActor = 0;
        Actors[0].X = 2000;
        AddWalkingBot(500, 500, 45, 10);
        ComputeTentativeMove(1);
        ASSERT_EQ(WallFlags(1), 1);
        MoveActors();
        // Odd keeps the y part, even the x part.
        EXPECT_EQ(Actors[1].X, odd ? 500 : 507) << "seed " << seed;
        EXPECT_EQ(Actors[1].Y, odd ? 492 : 500) << "seed " << seed;
        (odd ? seen_odd : seen_even) = true;
    }
    EXPECT_TRUE(seen_odd && seen_even);
}

TEST_F(MovementTest, CharactersMayTouchButNotOverlap) {
    // A bot at (500, 500), radius 10, steps 5 to the right towards a still character.
    struct Case {
        int32_t other_x, other_y, other_radius;
        bool moves;
    };
    const Case cases[] = {
        {525, 500, 10, true},    // boxes end up exactly touching
        {524, 500, 10, false},   // one unit of overlap
        {515, 515, 5, true},     // touching along y only
        {515, 514, 5, false},
        {470, 500, 25, true},    // behind: the step leaves it
        // Below zero the boxes compare as unsigned: a box reaching left of x = 0 never
        // overlaps one to its right.
        {-5, 500, 10, true},
    };
    for (const Case& c : cases) {
        LastActor = 0;
        Actors[0].X = 2000;
        const int32_t start_x = c.other_x < 0 ? 3 : 500;
        AddWalkingBot(start_x, 500, 90, 5);
        Actor& other = AddActor(c.other_x, c.other_y, c.other_radius);
        other.Speed = 0;
        MoveActors();
        EXPECT_EQ(Actors[1].CanMove, c.moves ? 1 : 0) << c.other_x << "," << c.other_y;
        if (c.other_x >= 0) {
            EXPECT_EQ(Actors[1].X, c.moves ? 505 : 500) << c.other_x << "," << c.other_y;
        }
    }
}

TEST_F(MovementTest, LaterActorsMeetEarlierOnesWhereTheyMovedThisTick) {
    // Bot 1 steps right first; bot 2 then stepping left would overlap its new box only.
    LastActor = 0;
    Actors[0].X = 2000;
    AddWalkingBot(500, 500, 90, 5);
    AddWalkingBot(529, 500, 270, 5);
    MoveActors();
    EXPECT_EQ(Actors[1].X, 505);
    EXPECT_EQ(Actors[2].X, 529);
    EXPECT_EQ(Actors[2].CanMove, 0);
}

TEST_F(MovementTest, CentreStopsOneUnitShortOfRadiusFromTheWorldEdge) {
    struct Case {
        int32_t x, y, heading;
        int32_t end_x, end_y;
    };
    const Case cases[] = {
        {16, 500, 270, 11, 500},   {15, 500, 270, 15, 500},     // to Radius + 1 / to Radius
        {2983, 500, 90, 2988, 500}, {2984, 500, 90, 2984, 500},
        {500, 16, 0, 500, 11},     {500, 15, 0, 500, 15},
        {500, 2983, 180, 500, 2988}, {500, 2984, 180, 500, 2984},
    };
    for (const Case& c : cases) {
        LastActor = 0;
        Actors[0].X = 1500;
        Actors[0].Y = 1500;
        AddWalkingBot(c.x, c.y, c.heading, 5);
        MoveActors();
        EXPECT_EQ(Actors[1].X, c.end_x) << c.x << "," << c.y << " heading " << c.heading;
        EXPECT_EQ(Actors[1].Y, c.end_y) << c.x << "," << c.y << " heading " << c.heading;
    }
}

TEST_F(MovementTest, FastMoveJumpsAWallThinnerThanTheStep) {
    // At the debug speed of 50 the destination octagon lies beyond a thin wall and
    // crosses none of its edges.
    AddWall(400, 420, 600, 425);
    DebugMode = 1;
    MoveKeys = kMoveForward;
    MoveActors();
    EXPECT_EQ(Actors[0].Y, 450);
    MoveActors();
    EXPECT_EQ(Actors[0].Y, 400);
}

// For the sanitizer builds: sizes, speeds and headings at the ends of the 32-bit range
// keep every step of the move defined.
TEST_F(MovementTest, ExtremeLevelValuesStayDefined) {
    LastActor = 0;
    Actors[0].X = 2000;
    for (int32_t heading : {INT32_MAX, INT32_MIN, 45}) {
        Actor& bot = AddWalkingBot(500, 500, heading, INT32_MAX);
        bot.Radius = INT32_MAX;
        bot.Diagonal = INT32_MIN;
        AddWall(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX);
        MoveActors();
        LastActor = 0;
    }
}
