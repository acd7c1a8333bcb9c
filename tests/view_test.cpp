/*
 * Checks how the play screen turns world positions into screen positions, view angles and drawn
 * lines. The fixture lends its own pixel buffer to the global video_buffer, and each test that
 * needs a viewpoint writes it straight into the player's entry of Actors. The mapping and angle
 * tests compare returned numbers, while the drawing tests read colours back out of the buffer. The
 * world, the weapons and the buffer are set up again before every test, since all of them are
 * shared state.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "render/frame_buffer.h"
#include "render/play_screen.h"
#include "sim/weapons.h"
#include "world/world.h"

namespace {

class ViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetWorld();
        ResetWeapons();
        // Size the buffer before its address is taken: growing the vector afterwards could move
        // the pixels and leave video_buffer pointing at freed memory.
        frame_.assign(kVideoBufferBytes, 0);
        video_buffer = frame_.data();
    }
    // The buffer dies with the fixture, so the global must not keep its address.
    void TearDown() override { video_buffer = nullptr; }

    // The heading is stored as given, so tests can pass values outside 0 to 359.
    void PlacePlayer(int32_t x, int32_t y, int32_t heading) {
        Actors[PlayerIndex].X = x;
        Actors[PlayerIndex].Y = y;
        Actors[PlayerIndex].Heading = heading;
    }
    uint16_t Pixel(int32_t x, int32_t y) const { return LoadPixel(frame_.data(), kFramePitch, x, y); }
    // Pixels of the given colour on each screen row.
    std::vector<int32_t> CountPerRow(uint16_t colour) const {
        std::vector<int32_t> counts(kScreenHeight, 0);
        for (int32_t y = 0; y < kScreenHeight; ++y)
            for (int32_t x = 0; x < kScreenWidth; ++x)
                if (Pixel(x, y) == colour) ++counts[y];
        return counts;
    }

    std::vector<uint8_t> frame_;
};

TEST_F(ViewTest, PlayerPositionMapsToTheCentreAtAnyHeading) {
    // The point is the player's own position, so its offset is zero and no rotation can move it
    // off the centre.
    const int32_t positions[][2] = {{1000, 1000}, {0, 0}, {2999, 17}};
    for (const auto& p : positions) {
        for (int32_t heading : {0, 1, 45, 90, 179, 180, 181, 270, 359, -30, 725}) {
            PlacePlayer(p[0], p[1], heading);
            // -1 is never an expected result, so an output left unwritten fails the test.
            int32_t sx = -1;
            int32_t sy = -1;
            WorldToScreen(p[0], p[1], &sx, &sy);
            EXPECT_EQ(sx, 320) << p[0] << "," << p[1] << " heading " << heading;
            EXPECT_EQ(sy, 240) << p[0] << "," << p[1] << " heading " << heading;
        }
    }
}

TEST_F(ViewTest, FacingDirectionPointsUpTheScreen) {
    struct Case {
        int32_t heading;
        int32_t wx, wy;
        int32_t sx, sy;
    };
    // The expected values follow sx = 320 + dx cos h + dy sin h and sy = 240 - dx sin h + dy cos
    // h, with dx and dy taken from the player. At heading 90 the point (1000, 900) has dy = -100,
    // which gives (220, 240).
    const Case cases[] = {
        {0, 1100, 1000, 420, 240},   // heading 0: the world unrotated
        {0, 1000, 900, 320, 140},
        {0, 1030, 1040, 350, 280},
        {90, 1100, 1000, 320, 140},  // 100 units ahead of the character
        {90, 1000, 900, 220, 240},
        {180, 1100, 1000, 220, 240},
        {180, 1000, 900, 320, 340},
        {270, 1100, 1000, 320, 340},
        {45, 1100, 1000, 391, 169},  // 320.5 + 70.7, 240.5 - 70.7, floored
    };
    for (const Case& c : cases) {
        PlacePlayer(1000, 1000, c.heading);
        int32_t sx = -1;
        int32_t sy = -1;
        WorldToScreen(c.wx, c.wy, &sx, &sy);
        EXPECT_EQ(sx, c.sx) << "heading " << c.heading << " world " << c.wx << "," << c.wy;
        EXPECT_EQ(sy, c.sy) << "heading " << c.heading << " world " << c.wx << "," << c.wy;
    }
}

TEST_F(ViewTest, ViewAngleReducesOnceEachWay) {
    struct Case {
        int32_t x2, y2, heading;
        float angle;
    };
    // The result is not confined to -180..180: heading 359 gives 899, and taking off 360 once
    // leaves 539.
    const Case cases[] = {
        // A zero vector has direction 0: 540 + h reduced once.
        {0, 0, 0, 180.0f},
        {0, 0, 1, 181.0f},
        {0, 0, 90, 270.0f},
        {0, 0, 180, 360.0f},
        {0, 0, 359, 539.0f},
        {0, 0, -1000, -100.0f},  // below -180: one 360 added
        {0, 0, 1000, 1180.0f},   // far above 180: one 360 taken off only
        // Every branch of the direction, at heading 0.
        {0, -100, 0, 0.0f},
        {100, 0, 0, -90.0f},
        {-100, 0, 0, 90.0f},
        {0, 100, 0, 180.0f},
        {100, 100, 0, -135.0f},
        {-100, 100, 0, 135.0f},
        {100, -100, 0, -45.0f},
        {-100, -100, 0, 45.0f},
    };
    for (const Case& c : cases) {
        float angle = 12345.0f;
        ViewAngle(0, 0, c.x2, c.y2, c.heading, &angle);
        EXPECT_FLOAT_EQ(angle, c.angle) << c.x2 << "," << c.y2 << " heading " << c.heading;
    }
    // Only the difference of the two points counts.
    float shifted = 0.0f;
    // The offset is (100, 0), as in the table's -90 row.
    ViewAngle(500, 600, 600, 600, 0, &shifted);
    EXPECT_FLOAT_EQ(shifted, -90.0f);
}

TEST_F(ViewTest, WorldLineIsClippedToTheScreen) {
    struct Case {
        const char* what;
        int32_t heading;
        int32_t x1, y1, x2, y2;  // relative to the player
        int32_t row;             // the full screen row it covers, -1 for nothing drawn
    };
    // At heading 0 the row is 240 plus the y offset, so -300 lands on -60 and 400 on 640, both off
    // the screen. At heading 90 it is 240 minus the x offset: 100 gives row 140. The drawn lines
    // overshoot both sides, so they must fill the whole row.
    const Case cases[] = {
        {"crosses the screen", 0, -800, 0, 900, 0, 240},
        {"wholly above the screen", 0, -800, -300, 900, -300, -1},
        {"a world column ahead of a character facing +x", 90, 100, -1000, 100, 1000, 140},
        {"far outside in both directions", 0, -200000, 400, 200000, 400, -1},
    };
    for (const Case& c : cases) {
        // Wipes the previous case's line; the size is unchanged, so the storage stays put and
        // video_buffer remains valid.
        frame_.assign(frame_.size(), 0);
        PlacePlayer(1500, 1500, c.heading);
        DrawWorldLine(1500 + c.x1, 1500 + c.y1, 1500 + c.x2, 1500 + c.y2, c.heading, ScreenRect, 0x1234,
                      video_buffer, kFramePitch);
        const std::vector<int32_t> counts = CountPerRow(0x1234);
        // Checking every row also catches stray pixels outside the expected one.
        for (int32_t y = 0; y < kScreenHeight; ++y)
            ASSERT_EQ(counts[y], y == c.row ? kScreenWidth : 0) << c.what << ", row " << y;
    }
}

TEST_F(ViewTest, ExtremeCoordinatesStayDefined) {
    // Level data can put the player and the points anywhere; the differences wrap
    // and the screen positions saturate instead of being undefined.
    PlacePlayer(INT32_MIN + 5, INT32_MAX - 5, 123);
    int32_t sx = 0;
    int32_t sy = 0;
    // No result is compared here; the calls only have to return.
    WorldToScreen(INT32_MAX, INT32_MIN, &sx, &sy);
    WorldToScreen(0, 0, &sx, &sy);
    DrawWorldLine(INT32_MAX, INT32_MIN, INT32_MIN, INT32_MAX, 123, ScreenRect, 0x1234, video_buffer, kFramePitch);
    PlayerIndex = -7;  // outside the table: viewed from an all-zero character
    WorldToScreen(0, 0, &sx, &sy);
    EXPECT_EQ(sx, 320);
    EXPECT_EQ(sy, 240);
    // PlayerIndex is still -7 here, so the whole screen is drawn with all the bad indices at once.
    LastWall = 100000;
    LastActor = 100000;
    LastProjectile = 100000;
    CurrentCheckpoint = -4;
    DrawPlayScreen();
}

TEST_F(ViewTest, PlayScreenStartsWithTheWorldsReferenceLines) {
    // Heading 0 with the player at (320, 240): world and screen coincide.
    PlacePlayer(320, 240, 0);
    // The last index is inclusive, so -1 means no walls, and likewise no actors, that could cover
    // the lines.
    LastWall = -1;
    LastActor = -1;
    DrawPlayScreen();
    // With the player at (320, 240), world y = 0 falls on row 0 and world x = 0 on column 0.
    for (int32_t x = 0; x < kScreenWidth; ++x) ASSERT_EQ(Pixel(x, 0), MarkColour) << x;
    for (int32_t y = 0; y < kScreenHeight; ++y) ASSERT_EQ(Pixel(0, y), MarkColour) << y;
    // The pixel diagonally inside the corner must stay black, so neither line may be thicker than
    // one pixel there.
    EXPECT_EQ(Pixel(1, 1), 0);
    EXPECT_EQ(Pixel(639, 479), 0);
}

}  // namespace
