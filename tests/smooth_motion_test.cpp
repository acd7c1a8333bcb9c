// Smooth motion: play frames drawn between the last two ticks on the headless backend
// with its clock moved by hand. Walking moves the view a pixel every 5 ms and never a
// tick's distance at once; jumps do not slide; with the setting off every frame is
// the last tick's.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/platform_headless.h"
#include "render/frame_buffer.h"
#include "render/play_screen.h"
#include "render/smooth_motion.h"
#include "shell/frame_driver.h"
#include "sim/previous_tick.h"
#include "sim/tick.h"
#include "world/game_state.h"
#include "world/world.h"

namespace {

constexpr uint32_t kStart = 100000;

class SmoothMotionTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetWorld();
        ResetGameState();
        ResetPreviousTick();
        headless::Reset();
        headless::SetTickCount(kStart);
        SetTickClock(platform::TickCount);
        BlendFramesByClock();
        SmoothMotion = true;
        frame_.assign(kVideoBufferBytes, 0);
        video_buffer = frame_.data();
        GameState = Play;
        // The player alone at (1500, 1500) facing up, below a checkpoint whose top edge
        // (y 1300) shows where the view is.
        PlayerIndex = 0;
        LastActor = 0;
        AddActor(0, 1, 1500, 1500, kSidePlayer);
        Checkpoints[0].Active = 1;
        SelectCheckpoint(0);
        CurrentCheckpointRect = {1400, 1300, 1600, 1350};
    }
    void TearDown() override {
        video_buffer = nullptr;
        SetTickClock(nullptr);
        BlendFramesFixed(1.0f);
        SmoothMotion = true;
        ResetPreviousTick();
    }

    static void AddActor(int32_t j, int32_t id, int32_t x, int32_t y, int32_t side) {
        Actors[j] = Actor{};
        Actors[j].Id = id;
        Actors[j].X = x;
        Actors[j].Y = y;
        Actors[j].Hp = 100;
        Actors[j].Side = side;
        SetActorSize(Actors[j], 10);
        if (j > LastActor) LastActor = j;
    }

    static void Tick() { SimulationTick(); }

    // A frame drawn at clock reading `now`, as the main loop draws it.
    std::vector<uint8_t> FrameAt(uint32_t now) {
        headless::SetTickCount(now);
        EXPECT_TRUE(DrawFrame());
        return std::vector<uint8_t>(frame_.begin(), frame_.begin() + kFrameBytes);
    }

    static uint16_t Pixel(const std::vector<uint8_t>& f, int32_t x, int32_t y) {
        uint16_t p = 0;
        std::memcpy(&p, f.data() + static_cast<std::size_t>(y) * kFramePitch + x * 2, 2);
        return p;
    }

    // The screen row of the checkpoint's top edge above the player: 240 - (view y - 1300).
    static int32_t CheckpointRow(const std::vector<uint8_t>& f) {
        for (int32_t y = 0; y < 480; ++y) {
            if (Pixel(f, 320, y) == CheckpointColour) return y;
        }
        return -1;
    }

    std::vector<uint8_t> frame_;
};

TEST_F(SmoothMotionTest, WalkingMovesTheViewAboutAPixelEveryFiveMilliseconds) {
    MoveKeys = 1;
    uint32_t now = kStart;
    Tick();
    std::vector<int32_t> rows;
    for (int tick = 0; tick < 4; ++tick) {
        for (uint32_t ms = 0; ms < 50; ms += 5) rows.push_back(CheckpointRow(FrameAt(now + ms)));
        now += 50;
        headless::SetTickCount(now);
        Tick();
    }
    rows.push_back(CheckpointRow(FrameAt(now)));
    ASSERT_EQ(rows.front(), 40) << "the first frame after the first tick shows where it started";
    for (std::size_t i = 1; i < rows.size(); ++i) {
        const int32_t step = rows[i] - rows[i - 1];
        EXPECT_GE(step, 0) << "frame " << i;
        EXPECT_LE(step, 2) << "frame " << i << ": the view must not jump a tick's distance";
    }
    // Four ticks of 10 units, 40 frames, at 5 ms each: one pixel per frame.
    EXPECT_EQ(rows.back() - rows.front(), 40);
    int32_t moving = 0;
    for (std::size_t i = 1; i < rows.size(); ++i) moving += rows[i] != rows[i - 1] ? 1 : 0;
    EXPECT_GE(moving, 36) << "nearly every 5 ms frame shows the view somewhere new";
}

TEST_F(SmoothMotionTest, PastTheTickPeriodTheFrameShowsTheLastTickAndWaits) {
    MoveKeys = 1;
    Tick();
    headless::SetTickCount(kStart + 50);
    Tick();
    // Late ticks (a stall, or the menu) leave the frame on the last state, never past it.
    EXPECT_EQ(CheckpointRow(FrameAt(kStart + 50 + 50)), 60);
    EXPECT_EQ(CheckpointRow(FrameAt(kStart + 50 + 400)), 60);
    EXPECT_EQ(CheckpointRow(FrameAt(kStart + 50 + 25)), 55);
}

TEST_F(SmoothMotionTest, WithTheSettingOffEveryFrameIsTheLastTicksState) {
    MoveKeys = 1;
    AddActor(1, 7, 1450, 1400, kSideHostile);
    Actors[1].Speed = 6;
    Actors[1].Heading = 30;
    Tick();
    headless::SetTickCount(kStart + 50);
    Tick();
    std::vector<std::vector<uint8_t>> off;
    SmoothMotion = false;
    for (uint32_t ms = 0; ms <= 50; ms += 5) off.push_back(FrameAt(kStart + 50 + ms));
    BlendFramesFixed(1.0f);
    SmoothMotion = true;
    const std::vector<uint8_t> today = FrameAt(kStart + 50);
    for (const auto& f : off) EXPECT_TRUE(f == today);
    BlendFramesByClock();
    EXPECT_FALSE(FrameAt(kStart + 50 + 25) == today) << "the setting on draws between the ticks";
}

// Character 1 walks 5 units up in a tick (speed 5); each case changes what happens to it
// and says where a frame halfway through the next 50 ms draws it.
TEST_F(SmoothMotionTest, OnlyWhatTheTickCarriedSlides) {
    struct Case {
        const char* what;
        void (*during_tick)();  // between the kept start and end of a tick
        void (*after_tick)();   // between the tick and the frame
        int32_t expected_y;     // where the frame draws character 1 (Id 7)
        int32_t index;          // the index character 7 has then
    };
    static const Case kCases[] = {
        {"walked a tick", [] { Actors[1].Y -= 5; }, [] {}, 1398, 1},
        {"teleported by a script in the tick", [] { Actors[1].Y -= 600; }, [] {}, 800, 1},
        {"moved by a key after the tick", [] { Actors[1].Y -= 5; }, [] { Actors[1].Y -= 3; }, 1392, 1},
        {"appeared in the tick",
         [] {
             AddActor(2, 9, 1450, 1100, kSideHostile);
             Actors[2].Speed = 5;
         },
         [] {}, 1100, 2},
        {"killed in the tick",
         [] {
             Actors[1].Y -= 5;
             Actors[1].Hp = 0;
         },
         [] {}, 1395, 1},
        {"moved into a swept index",
         [] {
             // As the tick's sweep does: the last record takes the dead one's place.
             Actors[1] = Actors[2];
             LastActor = 1;
             Actors[1].Y -= 5;
         },
         [] {}, 1298, 1},
    };
    for (const Case& c : kCases) {
        ResetPreviousTick();
        LastActor = 0;
        AddActor(1, 7, 1450, 1400, kSideHostile);
        Actors[1].Speed = 5;
        AddActor(2, 8, 1450, 1300, kSideHostile);
        Actors[2].Speed = 5;
        if (std::string(c.what) == "appeared in the tick") LastActor = 1;
        KeepStateBeforeTick();
        c.during_tick();
        KeepStateAfterTick();
        c.after_tick();
        const int32_t j = c.index;
        EXPECT_EQ(BlendedActor(j, 0.5f).Y, c.expected_y) << c.what;
        EXPECT_EQ(BlendedActor(j, 1.0f).Y, Actors[j].Y) << c.what << ": alpha 1 is the record itself";
    }
}

TEST_F(SmoothMotionTest, AFrameDrawsATeleportedPlayerWhereItIs) {
    MoveKeys = 1;
    Tick();
    // The objective key (F7) or a level start between ticks puts the player elsewhere.
    Actors[0].Y = 1340;
    for (uint32_t ms : {0u, 10u, 25u, 45u}) EXPECT_EQ(CheckpointRow(FrameAt(kStart + ms)), 200) << ms << " ms";
}

TEST_F(SmoothMotionTest, LookLinesTurnTheShortWayAndThePlayersOwnDoesNotLag) {
    AddActor(1, 7, 1450, 1400, kSideHostile);
    // Other characters: from 350 to 10 degrees passes through straight up, not down.
    Actors[1].LookX = -10;
    Actors[1].LookY = -59;
    Actors[0].LookX = 0;
    Actors[0].LookY = -60;
    KeepStateBeforeTick();
    Actors[1].LookX = 10;
    Actors[1].LookY = -59;
    Actors[0].LookX = 60;
    Actors[0].LookY = 0;
    KeepStateAfterTick();
    const DrawnActor bot = BlendedActor(1, 0.5f);
    EXPECT_EQ(bot.LookX, 0);
    EXPECT_EQ(bot.LookY, -60);
    const DrawnActor player = BlendedActor(0, 0.5f);
    EXPECT_EQ(player.LookX, 60);
    EXPECT_EQ(player.LookY, 0);
}

TEST_F(SmoothMotionTest, ProjectilesFlyBetweenTicksAndNewOnesAppearWhereTheyAre) {
    LastProjectile = 1;
    Projectiles[0] = Projectile{1500, 1400, 0, 0, 0, 20, 10, 1};
    Projectiles[1] = Projectile{1500, 1200, 0, 0, 90, 20, 10, 1};
    KeepStateBeforeTick();
    Projectiles[0].StartY -= 20;
    // A sweep moved the second into a freed place, and a new one took its index.
    Projectiles[1].StartX += 20;
    LastProjectile = 2;
    Projectiles[2] = Projectiles[1];
    Projectiles[1] = Projectile{1300, 1300, 0, 0, 0, 20, 10, 5};
    KeepStateAfterTick();
    int32_t x = 0, y = 0;
    BlendedProjectile(0, 0.25f, &x, &y);
    EXPECT_EQ(y, 1395);
    BlendedProjectile(1, 0.25f, &x, &y);
    EXPECT_EQ(x, 1300) << "launched this tick";
    BlendedProjectile(2, 0.5f, &x, &y);
    EXPECT_EQ(x, 1510) << "followed across the sweep";
}

}  // namespace
