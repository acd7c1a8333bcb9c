// The helping marks of the play screen: where an edge mark goes for each direction and
// frame, where the compass points, and that the objective pointer and the threat marks
// appear only for what lies beyond the screen and the threat marks fade.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "render/edge_marks.h"
#include "render/frame_buffer.h"
#include "render/frame_width.h"
#include "render/play_screen.h"
#include "render/threat_marks.h"
#include "render/view_marks.h"
#include "render/view_options.h"
#include "sim/weapons.h"
#include "world/world.h"

namespace {

class ViewMarksTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetWorld();
        ResetWeapons();
        ClearEdgeCues();
        frame_.assign(kVideoBufferBytes, 0);
        video_buffer = frame_.data();
        Actors[PlayerIndex].X = 1000;
        Actors[PlayerIndex].Y = 1000;
        Actors[PlayerIndex].Heading = 0;
    }
    void TearDown() override {
        video_buffer = nullptr;
        UseViewOptions(ViewOptions{});
        SetFrameWidth(kScreenWidth);
        ClearEdgeCues();
    }
    void Use(ViewOptions v) {
        UseViewOptions(v);
        SetFrameWidth(v.width);
    }
    int32_t LitPixels(uint16_t colour) const {
        int32_t n = 0;
        for (int32_t y = 0; y < kScreenHeight; ++y)
            for (int32_t x = 0; x < FrameWidth(); ++x)
                if (LoadPixel(frame_.data(), FramePitchNow(), x, y) == colour) ++n;
        return n;
    }
    // Whether any pixel within r of (x, y) is lit.
    bool LitNear(int32_t x, int32_t y, int32_t r) const {
        for (int32_t j = y - r; j <= y + r; ++j)
            for (int32_t i = x - r; i <= x + r; ++i)
                if (i >= 0 && j >= 0 && i < FrameWidth() && j < kScreenHeight &&
                    LoadPixel(frame_.data(), FramePitchNow(), i, j) != 0)
                    return true;
        return false;
    }
    std::vector<uint8_t> frame_;
};

TEST_F(ViewMarksTest, EdgeSpotsForEachDirectionAndFrame) {
    struct Case {
        int32_t width, cx, cy;  // the frame and the player's pixel
        int32_t tx, ty;         // the point marked
        bool beyond;
        int32_t x, y;
    };
    const Case cases[] = {
        // Inside the inset frame: no mark, the point itself.
        {640, 320, 240, 600, 100, false, 600, 100},
        {640, 320, 240, 629, 469, false, 629, 469},
        // Straight out of each side, to 10 pixels inside it.
        {640, 320, 240, 320, -5000, true, 320, 10},
        {640, 320, 240, 320, 5000, true, 320, 469},
        {640, 320, 240, -5000, 240, true, 10, 240},
        {640, 320, 240, 5000, 240, true, 629, 240},
        {854, 427, 240, 5000, 240, true, 843, 240},
        // Diagonals leave by the nearer side, or exactly through a corner.
        {640, 320, 240, 1000, -1000, true, 446, 10},
        {640, 320, 240, 938, -220, true, 629, 10},
        {854, 427, 240, -1000, 240 - 1427 * 230 / 417, true, 10, 10},
        // The player lower on the screen (ahead 100): straight up is 350 rows away.
        {854, 427, 360, 427, -2000, true, 427, 10},
        {768, 384, 360, 384, 3000, true, 384, 469},
        // Far points of any size do not overflow.
        {854, 427, 240, INT32_MIN, INT32_MAX, true, 198, 469},
    };
    for (const Case& c : cases) {
        SetFrameWidth(c.width);
        const EdgeSpot s = EdgeSpotToward(c.cx, c.cy, c.tx, c.ty);
        EXPECT_EQ(s.beyond, c.beyond) << c.width << ": " << c.tx << ", " << c.ty;
        EXPECT_NEAR(s.x, c.x, 1) << c.width << ": " << c.tx << ", " << c.ty;
        EXPECT_NEAR(s.y, c.y, 1) << c.width << ": " << c.tx << ", " << c.ty;
    }
}

TEST_F(ViewMarksTest, CompassPointsNorthForEachHeading) {
    struct Case {
        int32_t width;
        bool north_up;
        int32_t heading;
        int32_t dx, dy;  // the needle's tip from its hub
    };
    const Case cases[] = {
        {640, false, 0, 0, -kCompassRadius},    // facing north: north is up
        {640, false, 90, -kCompassRadius, 0},   // facing east: north is on the left
        {854, false, 180, 0, kCompassRadius},   // facing south: north is down
        {768, false, 270, kCompassRadius, 0},   // facing west: north is on the right
        {640, false, 45, -10, -10},
        {854, true, 90, 0, -kCompassRadius},    // north up whatever the heading
        {640, true, 213, 0, -kCompassRadius},
    };
    for (const Case& c : cases) {
        ViewOptions v;
        v.width = c.width;
        v.north_up = c.north_up;
        Use(v);
        Actors[PlayerIndex].Heading = c.heading;
        int32_t hx = 0, hy = 0, tx = 0, ty = 0;
        CompassNeedle(&hx, &hy, &tx, &ty);
        EXPECT_EQ(hx, c.width - 1 - kCompassFromEdge);
        EXPECT_EQ(hy, kCompassFromEdge);
        EXPECT_EQ(tx - hx, c.dx) << c.heading;
        EXPECT_EQ(ty - hy, c.dy) << c.heading;
    }
}

TEST_F(ViewMarksTest, ObjectivePointerOnlyForACheckpointBeyondTheScreen) {
    struct Case {
        int32_t width;
        int32_t left, top;  // the checkpoint's 20-unit box, the player at (1000, 1000) facing north
        bool marked;
        int32_t x, y;  // near where the arrow's tip lies
    };
    const Case cases[] = {
        {640, 1100, 1100, false, 0, 0},      // on the screen: its outline shows it
        {640, 2990, 990, true, 629, 240},    // far east: the right edge
        {854, 990, 4000, true, 427, 469},    // far south: the bottom edge
        {854, 1390, 990, false, 0, 0},       // east, on the wider screen only
        {640, 1390, 990, true, 629, 240},
    };
    for (const Case& c : cases) {
        ViewOptions v;
        v.width = c.width;
        v.objective_pointer = true;
        Use(v);
        std::fill(frame_.begin(), frame_.end(), 0);
        CurrentCheckpoint = 0;
        Checkpoints[0].Active = 1;
        CurrentCheckpointRect = {c.left, c.top, c.left + 20, c.top + 20};
        DrawViewMarks();
        EXPECT_EQ(LitPixels(CheckpointColour) > 0, c.marked) << c.width << ": " << c.left << ", " << c.top;
        if (c.marked) {
            EXPECT_TRUE(LitNear(c.x, c.y, 1)) << c.width << ": " << c.left << ", " << c.top;
        }
    }
    // Off by default: nothing.
    Use(ViewOptions{});
    std::fill(frame_.begin(), frame_.end(), 0);
    DrawViewMarks();
    EXPECT_EQ(LitPixels(CheckpointColour), 0);
}

TEST_F(ViewMarksTest, ThreatMarksPointAtUnseenFireAndFadeWithinASecond) {
    // An enemy far to the player's east.
    LastActor = std::max(LastActor, 1);
    Actor& enemy = Actors[PlayerIndex == 1 ? 2 : 1];
    enemy.X = 1500;
    enemy.Y = 1000;
    enemy.Side = kSideHostile;
    ViewOptions v;
    v.threat_marks = true;
    Use(v);
    TickEventList events;
    const PlayerPose pose{1000, 1000, 0};
    events.Append({TickEventKind::Shot, 0, 1500, 1000, pose});       // the enemy fires
    events.Append({TickEventKind::Shot, 0, 1000, 1000, pose});       // the player's own shot: no mark
    events.Append({TickEventKind::Door, 0, 1000, 600, pose});        // a door north, unseen: a sound mark
    events.Append({TickEventKind::Impact, 0, 1100, 1000, pose});     // on the screen: none drawn
    events.Append({TickEventKind::Door, 0, 9000, 1000, pose});       // beyond hearing: no mark
    NoteEdgeCues(events);
    int32_t kept = 0;
    for (int32_t i = 0; i < kThreatMarkCapacity; ++i) kept += EdgeCues()[i].ticks_left > 0 ? 1 : 0;
    EXPECT_EQ(kept, 3);
    DrawViewMarks();
    EXPECT_TRUE(LitNear(636, 240, 2)) << "the enemy's shot at the right edge";
    EXPECT_TRUE(LitNear(320, 3, 2)) << "the door at the top edge";
    EXPECT_FALSE(LitNear(420, 240, 20)) << "nothing for what is on the screen";
    EXPECT_GT(LitPixels(LookColour), 0) << "the shot's mark in the threat colour";
    // Fading: a second of ticks later everything is gone.
    const TickEventList nothing;
    for (int32_t t = 0; t < kThreatMarkTicks; ++t) NoteEdgeCues(nothing);
    std::fill(frame_.begin(), frame_.end(), 0);
    DrawViewMarks();
    EXPECT_FALSE(LitNear(636, 240, 10));
    EXPECT_FALSE(LitNear(320, 3, 10));
    // Off: events leave no marks.
    Use(ViewOptions{});
    NoteEdgeCues(events);
    for (int32_t i = 0; i < kThreatMarkCapacity; ++i) EXPECT_EQ(EdgeCues()[i].ticks_left, 0);
}

TEST_F(ViewMarksTest, AFullListOfCuesGivesWayToTheNewest) {
    ViewOptions v;
    v.threat_marks = true;
    Use(v);
    const PlayerPose pose{1000, 1000, 0};
    for (int32_t n = 0; n < kThreatMarkCapacity + 10; ++n) {
        TickEventList events;
        events.Append({TickEventKind::Door, 0, 1000 + n, 600, pose});
        NoteEdgeCues(events);
    }
    bool newest = false;
    for (int32_t i = 0; i < kThreatMarkCapacity; ++i)
        newest = newest || (EdgeCues()[i].x == 1000 + kThreatMarkCapacity + 9 && EdgeCues()[i].ticks_left == kThreatMarkTicks);
    EXPECT_TRUE(newest);
    // The level won: nothing of it is left to point at.
    TickEventList won;
    won.Append({TickEventKind::LevelWon, 0, 0, 0, pose});
    NoteEdgeCues(won);
    for (int32_t i = 0; i < kThreatMarkCapacity; ++i) EXPECT_EQ(EdgeCues()[i].ticks_left, 0);
}

}  // namespace
