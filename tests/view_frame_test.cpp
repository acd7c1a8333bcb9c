// The play view under the view choices: where the transform puts the player and the
// world around them for each frame width and share ahead, north kept up, the wider
// frame's clipping, and the width that fills a display.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/frame_placement.h"
#include "render/frame_buffer.h"
#include "render/frame_width.h"
#include "render/play_screen.h"
#include "render/primitives.h"
#include "render/screen_clip.h"
#include "render/view_options.h"
#include "sim/weapons.h"
#include "world/world.h"

namespace {

class ViewFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetWorld();
        ResetWeapons();
        frame_.assign(kVideoBufferBytes, 0);
        video_buffer = frame_.data();
    }
    void TearDown() override {
        video_buffer = nullptr;
        UseViewOptions(ViewOptions{});
        SetFrameWidth(kScreenWidth);
    }
    void Use(int32_t width, int32_t ahead, bool north_up) {
        ViewOptions v;
        v.width = width;
        v.ahead = ahead;
        v.north_up = north_up;
        UseViewOptions(v);
        SetFrameWidth(width);
    }
    std::vector<uint8_t> frame_;
};

TEST_F(ViewFrameTest, TransformPlacesThePlayerAndTheWorldForEachWidthAndAhead) {
    struct Case {
        int32_t width, ahead;
        bool north_up;
        int32_t heading;
        int32_t dx, dy;  // world offset from the player
        int32_t sx, sy;
    };
    const Case cases[] = {
        // The player's own pixel: the middle column, lower by 120 * ahead / 100 rows.
        {640, 0, false, 37, 0, 0, 320, 240},
        {768, 0, false, 37, 0, 0, 384, 240},
        {854, 0, false, 37, 0, 0, 427, 240},
        {640, 100, false, 200, 0, 0, 320, 360},
        {854, 50, false, 0, 0, 0, 427, 300},
        {768, 33, false, 0, 0, 0, 384, 279},  // 39.6 rows, truncated
        // 100 units ahead of a player facing +x (heading 90) is 100 rows up.
        {640, 0, false, 90, 100, 0, 320, 140},
        {854, 100, false, 90, 100, 0, 427, 260},
        // The screen's top row at ahead 100 is 360 units ahead; the edge columns of
        // the widest frame are 427 units aside.
        {854, 100, false, 0, 0, -360, 427, 0},
        {854, 0, false, 0, -427, 0, 0, 240},
        {854, 0, false, 0, 426, 0, 853, 240},
        // North up: the world is drawn as at heading 0 whatever the player's heading.
        {640, 0, true, 90, 100, 0, 420, 240},
        {768, 0, true, 271, 0, -100, 384, 140},
        {854, 100, true, 180, 30, 40, 457, 400},
    };
    for (const Case& c : cases) {
        Use(c.width, c.ahead, c.north_up);
        Actor& player = Actors[PlayerIndex];
        player.X = 1000;
        player.Y = 1000;
        player.Heading = c.heading;
        int32_t sx = -1, sy = -1;
        WorldToScreen(1000 + c.dx, 1000 + c.dy, &sx, &sy);
        EXPECT_EQ(sx, c.sx) << c.width << " ahead " << c.ahead << " heading " << c.heading << " (" << c.dx << ", "
                            << c.dy << ")";
        EXPECT_EQ(sy, c.sy) << c.width << " ahead " << c.ahead << " heading " << c.heading << " (" << c.dx << ", "
                            << c.dy << ")";
        int32_t px = -1, py = -1;
        PlayerScreenPoint(&px, &py);
        EXPECT_EQ(px, c.width / 2);
        EXPECT_EQ(py, 240 + AheadRows(c.ahead));
        EXPECT_EQ(ViewHeading(), c.north_up ? 0 : c.heading);
    }
}

TEST_F(ViewFrameTest, OptionsOutOfRangeAreBroughtIntoIt) {
    struct Case {
        int32_t width, ahead;
        int32_t kept_width, kept_ahead;
    };
    const Case cases[] = {{0, 0, 0, 0},           {100, -5, 640, 0},     {5000, 1000, 854, 100},
                          {768, 100, 768, 100},  {INT32_MIN, INT32_MAX, 640, 100}};
    for (const Case& c : cases) {
        ViewOptions v;
        v.width = c.width;
        v.ahead = c.ahead;
        UseViewOptions(v);
        EXPECT_EQ(CurrentViewOptions().width, c.kept_width) << c.width;
        EXPECT_EQ(CurrentViewOptions().ahead, c.kept_ahead) << c.ahead;
    }
    const int32_t widths[][2] = {{0, 640}, {639, 640}, {700, 700}, {854, 854}, {855, 854}, {INT32_MAX, 854}};
    for (const auto& w : widths) {
        SetFrameWidth(w[0]);
        EXPECT_EQ(FrameWidth(), w[1]) << w[0];
    }
}

// The wider frame clips at its own last column: drawing reaches it and stops there.
TEST_F(ViewFrameTest, TheWiderFrameClipsAtItsOwnBorder) {
    for (const int32_t width : {640, 768, 854}) {
        SetFrameWidth(width);
        const int32_t r = width - 1;
        // A triangle from far left to far right is cut at both borders.
        const int32_t x[3] = {-500, 2000, 300};
        const int32_t y[3] = {100, 100, 300};
        ScreenPolygon p{};
        ClipTriangleToScreen(x, y, &p);
        int32_t most_x = -1;
        for (int32_t i = 0; i < p.Count; ++i) most_x = std::max(most_x, p.X[i]);
        EXPECT_EQ(most_x, r) << width;
        // Points up to the last column are drawn; one beyond is refused.
        EXPECT_EQ(FillRect(r - 2, r, 10, 12, 0xFFFF, video_buffer, FramePitchNow()), 1) << width;
        EXPECT_EQ(FillRect(r - 2, r + 1, 10, 12, 0xFFFF, video_buffer, FramePitchNow()), 0) << width;
        EXPECT_EQ(LoadPixel(video_buffer, FramePitchNow(), r, 11), 0xFFFF) << width;
        DrawClippedLine(-100, 200, 5000, 200, FrameClipRect(), 0x1234, video_buffer, FramePitchNow());
        EXPECT_EQ(LoadPixel(video_buffer, FramePitchNow(), r, 200), 0x1234) << width;
        EXPECT_EQ(LoadPixel(video_buffer, FramePitchNow(), 0, 200), 0x1234) << width;
    }
}

TEST(FillingWidth, TheWidthThatFillsEachDisplayAt480Rows) {
    struct Case {
        int32_t w, h, width;
    };
    const Case cases[] = {
        {1280, 800, 768},  {1920, 1200, 768}, {1920, 1080, 854}, {1366, 768, 854}, {1280, 720, 854},
        {640, 480, 640},   {1024, 768, 640},  {1280, 1024, 640}, {2560, 1080, 854}, {1440, 900, 768},
        {0, 0, 640},       {-5, 100, 640},    {100, 0, 640},     {2147483647, 1, 854},
    };
    for (const Case& c : cases) EXPECT_EQ(FillingWidthFor(c.w, c.h), c.width) << c.w << " x " << c.h;
}

TEST(FillingWidth, AWiderFramePlacedOnItsDisplayFillsIt) {
    struct Case {
        int32_t output_w, output_h, frame_w;
        FrameRect placed;
    };
    const Case cases[] = {
        {1280, 800, 768, {0, 0, 1280, 800}},       // 16:10 exactly
        {1280, 800, 640, {107, 0, 1066, 800}},     // the classic frame with bars
        {1920, 1080, 854, {0, 0, 1920, 1079}},     // 854 is a hair wider than 16:9
        {1024, 768, 854, {0, 96, 1024, 575}},      // a wide frame on a 4:3 display: bars above and below
    };
    for (const Case& c : cases) {
        const FrameRect r = PlaceFrame(c.output_w, c.output_h, false, c.frame_w);
        EXPECT_EQ(r.x, c.placed.x) << c.output_w << " x " << c.output_h << " frame " << c.frame_w;
        EXPECT_EQ(r.y, c.placed.y) << c.output_w << " x " << c.output_h << " frame " << c.frame_w;
        EXPECT_EQ(r.w, c.placed.w) << c.output_w << " x " << c.output_h << " frame " << c.frame_w;
        EXPECT_EQ(r.h, c.placed.h) << c.output_w << " x " << c.output_h << " frame " << c.frame_w;
    }
    // A click at the right edge of the widest frame is its last column.
    int32_t fx = -1, fy = -1;
    ASSERT_TRUE(WindowPointToFrame(PlaceFrame(1920, 1080, false, 854), 1919, 500, &fx, &fy, 854));
    EXPECT_EQ(fx, 853);
}

}  // namespace
