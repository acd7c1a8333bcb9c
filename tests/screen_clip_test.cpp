/*
 * Checks the clipping of triangles to a screen whose corners run from 0, 0 to 639, 479. One test
 * compares exact corners, including their order and rounding; the other feeds in extreme
 * coordinates and asks only that the result fits the polygon's capacity and stays on the screen.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "render/screen_clip.h"

namespace {

// Flattens the corners to x, y pairs so that a failed comparison prints the whole polygon.
std::vector<int32_t> Corners(const ScreenPolygon& p) {
    std::vector<int32_t> xy;
    for (int32_t i = 0; i < p.Count; ++i) {
        xy.push_back(p.X[i]);
        xy.push_back(p.Y[i]);
    }
    return xy;
}

TEST(ScreenClipTest, TrianglesCutAtTheScreensBorders) {
    struct Case {
        const char* what;
        int32_t x[3], y[3];
        std::vector<int32_t> corners;  // x, y of each corner in order
    };
    // For the tip beyond the left side, x = 0 lies halfway along both cut edges: (240 + 381) / 2 =
    // 310.5 gives 311, and (240 + 100) / 2 gives 170. In the seven-corner case one edge follows x
    // + y = 50, hence the corners 50, 0 and 0, 50.
    const Case cases[] = {
        {"on the screen, border included: unchanged", {0, 639, 100}, {0, 479, 300}, {0, 0, 639, 479, 100, 300}},
        {"wholly beyond the right side", {700, 900, 800}, {0, 100, 479}, {}},
        {"beyond two sides without reaching the screen", {-10, -300, -400}, {-300, -10, -400}, {}},
        {"a tip beyond the left side: cut at x = 0, rounded half up",
         {100, -100, -100}, {240, 381, 100}, {100, 240, 0, 311, 0, 170}},
        {"three screen corners cut off, the fourth inside: seven corners",
         {320, -196, 4709}, {-270, 246, 4120},
         {50, 0, 0, 50, 0, 401, 99, 479, 639, 479, 639, 49, 590, 0}},
        {"the whole screen inside", {-1000, 3000, -1000}, {-1000, -1000, 3000}, {0, 479, 0, 0, 639, 0, 639, 479}},
    };
    for (const Case& c : cases) {
        ScreenPolygon p{};
        ClipTriangleToScreen(c.x, c.y, &p);
        EXPECT_EQ(Corners(p), c.corners) << c.what;
    }
}

TEST(ScreenClipTest, AnyTriangleGivesCornersOnTheScreen) {
    // The difference between the two extremes does not fit in 32 bits, so edge lengths must be
    // worked out in a wider type.
    const int32_t far[] = {INT32_MIN, -2000000000, -70000, -1, 0, 320, 639, 640, 70000, INT32_MAX};
    for (int32_t a : far)
        for (int32_t b : far)
            for (int32_t c : far) {
                const int32_t x[3] = {a, b, c};
                // Reusing a, b and c in rotated order gives 1000 varied triangles without three
                // more loops.
                const int32_t y[3] = {b, c, a};
                ScreenPolygon p{};
                ClipTriangleToScreen(x, y, &p);
                // Checked before the loop, which would otherwise read past the corner arrays.
                ASSERT_LE(p.Count, kScreenPolygonCapacity);
                for (int32_t i = 0; i < p.Count; ++i) {
                    ASSERT_TRUE(0 <= p.X[i] && p.X[i] <= 639 && 0 <= p.Y[i] && p.Y[i] <= 479) << a << " " << b << " " << c;
                }
            }
    // A triangle without area that runs back and forth along one line.
    const int32_t x[3] = {-5000, 5000, -4000};
    const int32_t y[3] = {-5000, 5000, -4000};
    ScreenPolygon p{};
    ClipTriangleToScreen(x, y, &p);
    EXPECT_LE(p.Count, kScreenPolygonCapacity);
}

}  // namespace
