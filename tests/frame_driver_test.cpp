/*
 * Calls FrameDriver one step at a time on the headless platform and checks its result, the surface
 * bytes, the log and the player's heading. The fixture owns the video buffer that the global
 * video_buffer points to, and each test sets GameState before the call. A result of 1 goes with a
 * presented frame, 0 with a requested quit or a failed lock.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/platform_headless.h"
#include "render/frame_buffer.h"
#include "shell/frame_driver.h"
#include "test_support.h"
#include "world/game_state.h"
#include "world/world.h"

namespace {

class FrameDriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetWorld();
        ResetGameState();
        headless::Reset();
        ASSERT_TRUE(platform::SurfaceCreate());
        frame_.assign(kVideoBufferBytes, 0xAB);  // garbage the frame must clear
        video_buffer = frame_.data();
    }
    // frame_ dies with the fixture, so the global pointer must not outlive it.
    void TearDown() override { video_buffer = nullptr; }

    // Looks at the 640 x 2 = 1280 visible bytes of each row and steps by the pitch, so padding is
    // not judged.
    bool SurfaceIsBlack() {
        const auto& bytes = headless::SurfaceBytes();
        for (int32_t y = 0; y < 480; ++y) {
            for (int32_t x = 0; x < 1280; ++x) {
                if (bytes[static_cast<std::size_t>(y) * headless::Pitch() + x] != 0) return false;
            }
        }
        return true;
    }

    TempWorkDir dir_;
    std::vector<uint8_t> frame_;
};

TEST_F(FrameDriverTest, QuitRequestedPresentsNothing) {
    QuitRequested = 1;
    EXPECT_EQ(FrameDriver(), 0);
    EXPECT_EQ(headless::PresentedFrames(), 0);
    EXPECT_EQ(frame_[0], 0xAB) << "nothing is even cleared";
}

TEST_F(FrameDriverTest, StatesWithoutAScreenPresentBlack) {
    for (int32_t state : {5, 6, 8, -1, 1000}) {
        GameState = state;
        std::fill(frame_.begin(), frame_.end(), 0xAB);
        headless::FillSurface(0x55);
        EXPECT_EQ(FrameDriver(), 1) << "state " << state;
        EXPECT_TRUE(SurfaceIsBlack()) << "state " << state;
    }
}

// The pitch line waits for the first lock that succeeds, here the second call, and the third call
// adds nothing.
TEST_F(FrameDriverTest, LogsThePitchOfTheFirstLockOnceAndEveryFailedLock) {
    GameState = 5;
    headless::SetLockFails(true);
    EXPECT_EQ(FrameDriver(), 0);
    headless::SetLockFails(false);
    EXPECT_EQ(FrameDriver(), 1);
    EXPECT_EQ(FrameDriver(), 1);
    headless::SetLockFails(true);
    EXPECT_EQ(FrameDriver(), 0);
    EXPECT_EQ(ReadLines("Log.txt"),
              (std::vector<std::string>{"ABLOM LOCK-buf", " firsttime draw mem_pitch=1280", "ABLOM LOCK-buf"}));
}

TEST_F(FrameDriverTest, ALostSurfaceIsRestoredBeforeTheLock) {
    GameState = 5;
    headless::SetSurfaceLost(true);
    EXPECT_EQ(FrameDriver(), 1);
}

// The mouse offset is added to the heading, then 360 is added or taken away at most once: 10 + 800
// = 810 becomes 450, and 0 - 800 becomes -440. Exactly 360 becomes 0.
TEST_F(FrameDriverTest, MouseTurnsThePlayerOnlyInPlayCorrectingOnce) {
    GameState = Play;
    PlayerIndex = 0;
    LastActor = 0;
    struct Case {
        int32_t heading;
        int32_t lx;
        int32_t expected;
    };
    for (const Case c : {Case{10, 400, 50}, Case{10, 800, 450}, Case{450, 0, 90}, Case{5, -20, 345},
                         Case{0, -800, -440}, Case{359, 1, 0}}) {
        Actors[0].Heading = c.heading;
        headless::QueueMouse(c.lx);
        FrameDriver();
        EXPECT_EQ(Actors[0].Heading, c.expected) << c.heading << " + " << c.lx;
    }
    GameState = Menu + 1;  // no screen, but the mouse is still read and discarded
    Actors[0].Heading = 10;
    headless::QueueMouse(30);
    FrameDriver();
    GameState = Play;
    FrameDriver();
    EXPECT_EQ(Actors[0].Heading, 10);
}

// With a pitch of 1300 the last 20 bytes of each row lie past the picture and must keep the 0x77
// fill.
TEST_F(FrameDriverTest, AWiderSurfaceRowKeepsItsExtraBytes) {
    headless::SetPitch(1300);
    headless::FillSurface(0x77);
    GameState = 6;
    EXPECT_EQ(FrameDriver(), 1);
    const auto& bytes = headless::SurfaceBytes();
    for (int32_t y = 0; y < 480; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * 1300;
        EXPECT_EQ(bytes[row + 1279], 0);
        for (int32_t x = 1280; x < 1300; ++x) ASSERT_EQ(bytes[row + x], 0x77) << "row " << y;
    }
}

}  // namespace
