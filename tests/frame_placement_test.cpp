// The frame on a player's display: letterboxed placement, which frame pixel a window
// point is (none in the bars), and the window size for a desktop.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "platform/frame_placement.h"

namespace {

TEST(FramePlacement, KeepsTheAspectAndCentres) {
    struct Case {
        int32_t w, h;
        FrameRect rect;
    };
    const Case cases[] = {
        {640, 480, {0, 0, 640, 480}},
        {1280, 960, {0, 0, 1280, 960}},
        {1366, 768, {171, 0, 1024, 768}},     // bars left and right
        {1920, 1080, {240, 0, 1440, 1080}},
        {1280, 1024, {0, 32, 1280, 960}},     // bars above and below
        {641, 480, {0, 0, 640, 480}},         // an odd pixel of bar stays on the right
        {0, 0, {0, 0, 1, 0}},                 // a window with no area yet draws nothing
    };
    for (const Case& c : cases) {
        const FrameRect r = PlaceFrame(c.w, c.h);
        EXPECT_EQ(r.x, c.rect.x) << c.w << "x" << c.h;
        EXPECT_EQ(r.y, c.rect.y) << c.w << "x" << c.h;
        EXPECT_EQ(r.w, c.rect.w) << c.w << "x" << c.h;
        EXPECT_EQ(r.h, c.rect.h) << c.w << "x" << c.h;
    }
}

// A window the player resized shows the frame letterboxed at any size; with whole
// multiples only, at the largest one that fits, or shrunk when even one does not.
TEST(FramePlacement, WholeMultiplesOnlyWhenAsked) {
    struct Case {
        int32_t w, h;
        bool whole;
        FrameRect rect;
    };
    const Case cases[] = {
        {800, 500, false, {67, 0, 666, 500}},     // a window the player made wide
        {800, 500, true, {80, 10, 640, 480}},
        {1920, 1080, true, {320, 60, 1280, 960}},
        {1919, 1440, true, {319, 240, 1280, 960}},  // 3 times high but not wide: twice
        {1920, 1440, true, {0, 0, 1920, 1440}},
        {2000, 1000, true, {360, 20, 1280, 960}},
        {600, 400, true, {33, 0, 533, 400}},      // smaller than the frame: shrunk
        {0, 0, true, {0, 0, 1, 0}},
    };
    for (const Case& c : cases) {
        const FrameRect r = PlaceFrame(c.w, c.h, c.whole);
        EXPECT_EQ((std::vector<int32_t>{r.x, r.y, r.w, r.h}), (std::vector<int32_t>{c.rect.x, c.rect.y, c.rect.w, c.rect.h}))
            << c.w << "x" << c.h << (c.whole ? " whole multiples" : "");
    }
}

TEST(FramePlacement, PointsInTheBarsAreNoFramePixel) {
    const FrameRect rect = PlaceFrame(1366, 768);  // frame at x 171..1194
    struct Case {
        int32_t wx, wy;
        bool inside;
        int32_t fx, fy;
    };
    const Case cases[] = {
        {170, 100, false, 0, 0},    // the last bar column on the left
        {171, 0, true, 0, 0},       // the frame's first pixel
        {1194, 767, true, 639, 479},
        {1195, 300, false, 0, 0},   // the first bar column on the right
        {1365, 767, false, 0, 0},
        {683, 384, true, 320, 240},
        {-5, 10, false, 0, 0},      // outside the window altogether
        {400, 768, false, 0, 0},
    };
    for (const Case& c : cases) {
        int32_t fx = -1, fy = -1;
        EXPECT_EQ(WindowPointToFrame(rect, c.wx, c.wy, &fx, &fy), c.inside) << c.wx << "," << c.wy;
        if (c.inside) {
            EXPECT_EQ(fx, c.fx) << c.wx << "," << c.wy;
            EXPECT_EQ(fy, c.fy) << c.wx << "," << c.wy;
        }
    }
}

// By default the window is as large as the desktop's usable area allows, exactly 4:3
// so that the frame fills it.
TEST(FramePlacement, WindowIsTheLargestFourByThreeThatFits) {
    struct Case {
        const char* desktop;
        int32_t usable_w, usable_h, border_w, border_h;
        WindowSize size;
    };
    const Case cases[] = {
        {"1280x800 laptop with a 32-pixel panel", 1280, 768, 2, 30, {984, 738}},
        {"1280x800, no panel, no borders", 1280, 800, 0, 0, {1064, 798}},
        {"1366x768 laptop", 1366, 768, 0, 0, {1024, 768}},
        {"1920x1080 with a 40-pixel panel", 1920, 1040, 2, 30, {1344, 1008}},
        {"1280x1024: the side borders leave 1278", 1280, 994, 2, 30, {1276, 957}},
        {"exactly 1280x960, no borders", 1280, 960, 0, 0, {1280, 960}},
        {"3840x2160", 3840, 2160, 0, 0, {2880, 2160}},
        {"a tall portrait desktop", 800, 1280, 0, 0, {800, 600}},
        {"smaller than the frame", 600, 400, 0, 0, {640, 480}},
        {"borders larger than the desktop", 700, 500, 900, 900, {640, 480}},
        {"nothing known", 0, 0, 0, 0, {640, 480}},
        {"desktop sizes far out of range", INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN, {2147483644, 1610612733}},
    };
    for (const Case& c : cases) {
        const WindowSize s = FitWindow(c.usable_w, c.usable_h, c.border_w, c.border_h);
        EXPECT_EQ(s.w, c.size.w) << c.desktop;
        EXPECT_EQ(s.h, c.size.h) << c.desktop;
        EXPECT_EQ(int64_t{s.w} * 3, int64_t{s.h} * 4) << c.desktop;  // 4:3, in 64 bits for the far cases
    }
}

// [video] integer_scaling: the window is the largest whole multiple that fits.
TEST(FramePlacement, WholeMultiplesWindowIsTheLargestThatFits) {
    struct Case {
        const char* desktop;
        int32_t usable_w, usable_h, border_w, border_h;
        WindowSize size;
    };
    const Case cases[] = {
        {"1366x768 laptop", 1366, 768, 0, 0, {640, 480}},
        {"1920x1080 with a 40-pixel panel", 1920, 1040, 2, 30, {1280, 960}},
        {"1280x1024: the side borders leave less than 1280", 1280, 994, 2, 30, {640, 480}},
        {"1600x1200 with a panel", 1600, 1160, 2, 30, {1280, 960}},
        {"exactly 1280x960, no borders", 1280, 960, 0, 0, {1280, 960}},
        {"1280x960 with borders", 1280, 960, 2, 24, {640, 480}},
        {"3840x2160", 3840, 2160, 0, 0, {2560, 1920}},
        {"smaller than the frame", 600, 400, 0, 0, {640, 480}},
        {"nothing known", 0, 0, 0, 0, {640, 480}},
    };
    for (const Case& c : cases) {
        const WindowSize s = FitWindow(c.usable_w, c.usable_h, c.border_w, c.border_h, 0, true);
        EXPECT_EQ(s.w, c.size.w) << c.desktop;
        EXPECT_EQ(s.h, c.size.h) << c.desktop;
    }
}

// [video] scale and integer_scaling: the window at most the multiple asked for (and
// never larger than fits), full screen in whole multiples with bars all round.
TEST(FramePlacement, SettingsKeepToWholeMultiples) {
    struct Case {
        const char* what;
        int32_t most_scale;
        WindowSize size;
    };
    const Case windows[] = {{"0: the largest", 0, {2560, 1920}}, {"2", 2, {1280, 960}}, {"16: what fits", 16, {2560, 1920}}};
    for (const Case& c : windows) {
        const WindowSize s = FitWindow(3840, 2160, 0, 0, c.most_scale, true);
        EXPECT_EQ(s.w, c.size.w) << c.what;
        EXPECT_EQ(s.h, c.size.h) << c.what;
        // A scale alone asks for a whole multiple too.
        if (c.most_scale == 0) continue;
        const WindowSize alone = FitWindow(3840, 2160, 0, 0, c.most_scale);
        EXPECT_EQ(alone.w, c.size.w) << c.what;
        EXPECT_EQ(alone.h, c.size.h) << c.what;
        EXPECT_EQ(s.w, c.size.w) << c.what;
        EXPECT_EQ(s.h, c.size.h) << c.what;
    }
    struct Whole {
        int32_t w, h;
        FrameRect rect;
    };
    const Whole wholes[] = {
        {1920, 1080, {320, 60, 1280, 960}},
        {1366, 768, {363, 144, 640, 480}},
        {2560, 1920, {0, 0, 2560, 1920}},
        {600, 400, {33, 0, 533, 400}},  // smaller than the frame: scaled down as without the setting
    };
    for (const Whole& c : wholes) {
        const FrameRect r = PlaceFrame(c.w, c.h, true);
        EXPECT_EQ(r.x, c.rect.x) << c.w << "x" << c.h;
        EXPECT_EQ(r.y, c.rect.y) << c.w << "x" << c.h;
        EXPECT_EQ(r.w, c.rect.w) << c.w << "x" << c.h;
        EXPECT_EQ(r.h, c.rect.h) << c.w << "x" << c.h;
    }
}

}  // namespace
