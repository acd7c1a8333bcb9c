// Every wall is filled wherever its box shows on the screen, and nothing is filled
// beyond it, for three sets of walls and views:
//  - the walls of the shipped level, from 631 free positions on a 100-unit grid at the
//    36 headings that are multiples of 10 (22,716 frames);
//  - 24,000 random walls around the player: boxes anywhere at any heading, and boxes
//    whose corners or diagonal lie on or next to the screen's border and corners at the
//    headings 0, 90, 180 and 270, where the border falls on whole world units;
//  - at every heading from 0 to 359, walls with a corner that the view places exactly on
//    a screen corner, on the middle of a side or one pixel along a side from a corner,
//    reaching a little or far across the view, and walls between two such points.
// For every wall it fills that wall alone and compares the pixels with the exact
// on-screen part of the wall's screen quadrilateral: every pixel more than 1.5 px inside
// the quadrilateral must be filled, none more than 1.5 px outside it may be (for a
// quadrilateral that rounds to a line, more than 1.5 px from its outline). The triangle
// filler draws its own outline pixel, and the table rounds its crossing points to whole
// pixels: both stay within that margin.
//
// Before the wall fill learnt to fill what its case table has no row for, the first
// sweep found 7,232 frames with wall pixels missing: 7,307 of the 96,451 walls in view
// were not filled as they should be, 6,180 of them not at all, and 19.3 % of the wall
// pixels that should show (171,767,447 of 889,106,389) stayed black; nothing spilled.
// The random walls missed pixels on 8,846 of 13,835 walls in view, 5,937 of them wholly.
// Before it also filled triangles that a row cuts down to pieces of no area (a wall
// corner exactly on a screen corner), the third sweep found 116 of its 78,115 walls in
// view missing pixels, 94 of them wholly (14,347,063 pixels).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "render/frame_buffer.h"
#include "render/play_screen.h"
#include "render/wall_fill.h"
#include "sim/collision.h"
#include "sim/weapons.h"
#include "test_support.h"
#include "world/level_loader.h"
#include "world/world.h"

namespace {

// A wall's quadrilateral on the screen, A, B, C, D, with the inner normal of each
// edge scaled to unit length.
struct ScreenQuad {
    double x[4], y[4];
    double nx[4], ny[4];
    bool flat;  // no area: nothing of it must be filled, its outline may be
};

ScreenQuad QuadOf(const Wall& w) {
    int32_t x[4], y[4];
    WorldToScreen(w.Left, w.Top, &x[0], &y[0]);
    WorldToScreen(w.Right, w.Top, &x[1], &y[1]);
    WorldToScreen(w.Right, w.Bottom, &x[2], &y[2]);
    WorldToScreen(w.Left, w.Bottom, &x[3], &y[3]);
    ScreenQuad q{};
    double area = 0.0;
    for (int e = 0; e < 4; ++e) {
        q.x[e] = x[e];
        q.y[e] = y[e];
        area += static_cast<double>(x[e]) * y[(e + 1) % 4] - static_cast<double>(x[(e + 1) % 4]) * y[e];
    }
    q.flat = area == 0.0;
    const double winding = area > 0.0 ? 1.0 : -1.0;
    for (int e = 0; e < 4; ++e) {
        const double dx = q.x[(e + 1) % 4] - q.x[e];
        const double dy = q.y[(e + 1) % 4] - q.y[e];
        const double len = std::hypot(dx, dy);
        q.nx[e] = len > 0.0 ? -dy / len * winding : 0.0;
        q.ny[e] = len > 0.0 ? dx / len * winding : 0.0;
    }
    return q;
}

// The columns of row y whose pixels lie more than margin inside the quad (a negative
// margin: at most -margin outside it), as lo..hi; empty when lo > hi.
void RowSpan(const ScreenQuad& q, int32_t y, double margin, int32_t* lo, int32_t* hi) {
    double low = -1e18, high = 1e18;
    for (int e = 0; e < 4; ++e) {
        // nx * x + c > margin (strict) for a required pixel, >= for an allowed one.
        const double c = q.ny[e] * (y - q.y[e]) - q.nx[e] * q.x[e];
        if (q.nx[e] > 1e-12) low = std::max(low, (margin - c) / q.nx[e]);
        else if (q.nx[e] < -1e-12) high = std::min(high, (margin - c) / q.nx[e]);
        else if (!(c > margin || (margin < 0 && c >= margin))) low = 1e18;
    }
    low = std::clamp(low, -1.0, static_cast<double>(kScreenWidth));
    high = std::clamp(high, -1.0, static_cast<double>(kScreenWidth));
    if (margin > 0) {  // strictly inside
        *lo = static_cast<int32_t>(std::floor(low)) + 1;
        *hi = static_cast<int32_t>(std::ceil(high)) - 1;
    } else {
        *lo = static_cast<int32_t>(std::ceil(low));
        *hi = static_cast<int32_t>(std::floor(high));
    }
    *lo = std::max(*lo, 0);
    *hi = std::min(*hi, kScreenWidth - 1);
}

struct Tally {
    int64_t frames = 0;           // poses
    int64_t frames_missing = 0;   // poses with a wall pixel left unfilled
    int64_t walls_seen = 0;       // (pose, wall) with a pixel that must be filled
    int64_t walls_missing = 0;    // of those, with a pixel left unfilled
    int64_t walls_gone = 0;       // of those, with no pixel filled at all
    int64_t required = 0;         // pixels that must be filled
    int64_t missing = 0;          // of those, left unfilled
    int64_t spilled = 0;          // pixels filled beyond the margin outside
    int64_t stray_frames = 0;     // poses that left pixels far from every wall's pieces
    std::string first_missing, first_spilled;
};

// The distance from pixel (x, y) to the nearest edge of the quad.
double DistanceToOutline(const ScreenQuad& q, int32_t x, int32_t y) {
    double nearest = 1e18;
    for (int e = 0; e < 4; ++e) {
        const double ax = q.x[e], ay = q.y[e];
        const double dx = q.x[(e + 1) % 4] - ax, dy = q.y[(e + 1) % 4] - ay;
        const double length2 = dx * dx + dy * dy;
        const double t = length2 > 0.0 ? std::clamp(((x - ax) * dx + (y - ay) * dy) / length2, 0.0, 1.0) : 0.0;
        nearest = std::min(nearest, std::hypot(x - ax - t * dx, y - ay - t * dy));
    }
    return nearest;
}

// How many pixels of the row from column lo to hi (inclusive) are not black.
int32_t LitCount(const uint8_t* row, int32_t lo, int32_t hi) {
    int32_t lit = 0;
    for (int32_t x = lo; x <= hi; ++x) lit += (row[2 * x] | row[2 * x + 1]) != 0 ? 1 : 0;
    return lit;
}

std::string Where(int32_t i, int32_t x, int32_t y) {
    const Actor& p = Actors[PlayerIndex];
    const Wall& w = Walls[i];
    char text[200];
    std::snprintf(text, sizeof text, "player (%d, %d) heading %d, wall %d (%d, %d, %d, %d), pixel (%d, %d)", p.X, p.Y,
                  p.Heading, i, w.Left, w.Top, w.Right, w.Bottom, x, y);
    return text;
}

// Fills wall i alone into the frame (blank on entry, left blank on return) and
// compares it with the wall's quad.
void CheckWall(int32_t i, std::vector<uint8_t>& frame, Tally& tally, bool* missing_here) {
    const Wall& w = Walls[i];
    const ScreenQuad q = QuadOf(w);
    DrawWall(i);
    // Everything the fill touched lies in the bounding box of the filled pieces.
    int32_t x0 = kScreenWidth, x1 = -1, y0 = kScreenHeight, y1 = -1;
    for (int32_t k = 0; k <= LastWallTriangle; ++k) {
        const WallTriangle& t = WallTriangleList[k];
        if (t.Ready == 0) continue;
        for (const WallVertex& v : t.V) {
            x0 = std::min(x0, v.X);
            x1 = std::max(x1, v.X);
            y0 = std::min(y0, v.Y);
            y1 = std::max(y1, v.Y);
        }
    }
    double qx0 = 1e18, qx1 = -1e18, qy0 = 1e18, qy1 = -1e18;
    for (int e = 0; e < 4; ++e) {
        qx0 = std::min(qx0, q.x[e]);
        qx1 = std::max(qx1, q.x[e]);
        qy0 = std::min(qy0, q.y[e]);
        qy1 = std::max(qy1, q.y[e]);
    }
    const bool quad_off_screen = qx1 < 0.0 || qx0 > kScreenWidth - 1 || qy1 < 0.0 || qy0 > kScreenHeight - 1;
    if (quad_off_screen && x0 > x1) return;  // nothing to fill and nothing filled
    // The filler may step one pixel past a vertex.
    y0 = std::max(0, std::min(y0 - 2, static_cast<int32_t>(std::max(qy0, -1.0))));
    y1 = std::min(kScreenHeight - 1, std::max(y1 + 2, static_cast<int32_t>(std::min(qy1, 1e6))));
    x0 = std::max(x0 - 2, 0);
    x1 = std::min(x1 + 2, kScreenWidth - 1);

    int64_t required = 0, missing = 0, filled = 0;
    for (int32_t y = y0; y <= y1; ++y) {
        uint8_t* row = frame.data() + static_cast<std::ptrdiff_t>(y) * kFramePitch;
        int32_t in_lo = 0, in_hi = -1, out_lo = 0, out_hi = -1;
        if (!q.flat) {
            RowSpan(q, y, 1.5, &in_lo, &in_hi);
            RowSpan(q, y, -1.5, &out_lo, &out_hi);
        }
        if (in_lo <= in_hi) {
            const int32_t unlit = (in_hi - in_lo + 1) - LitCount(row, in_lo, in_hi);
            required += in_hi - in_lo + 1;
            missing += unlit;
            if (unlit > 0 && tally.first_missing.empty()) {
                int32_t x = in_lo;
                while (LitCount(row, x, x) != 0) ++x;
                tally.first_missing = Where(i, x, y);
            }
        }
        if (x0 > x1) continue;
        filled += LitCount(row, x0, x1);
        // The filler draws the outline of a quad that rounds to a line.
        auto allowed = [&](int32_t x) {
            return (x >= out_lo && x <= out_hi) || (q.flat && DistanceToOutline(q, x, y) <= 1.5);
        };
        int32_t spilled = LitCount(row, x0, std::min(x1, out_lo - 1)) + LitCount(row, std::max(x0, out_hi + 1), x1);
        if (q.flat) {
            for (int32_t x = x0; x <= x1; ++x)
                if (LitCount(row, x, x) != 0 && allowed(x)) --spilled;
        }
        if (spilled > 0 && tally.first_spilled.empty()) {
            int32_t x = x0;
            while (allowed(x) || LitCount(row, x, x) == 0) ++x;
            tally.first_spilled = Where(i, x, y);
        }
        tally.spilled += spilled;
        std::memset(row + 2 * x0, 0, static_cast<std::size_t>(2 * (x1 - x0 + 1)));
    }
    if (required > 0) {
        ++tally.walls_seen;
        if (missing > 0) ++tally.walls_missing;
        if (missing > 0 && filled == 0) ++tally.walls_gone;
    }
    tally.required += required;
    tally.missing += missing;
    if (missing > 0) *missing_here = true;
}

class WallCoverageTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetWorld();
        ResetWeapons();
        const std::string tool = std::string(ZELVAR_GAME_DIR) + "/zelvar-level";
        ASSERT_TRUE(std::filesystem::exists(tool)) << "build the zelvar-level target first";
        const std::string command = "'" + tool + "' build '" ZELVAR_SOURCE_DIR "/data/level1.txt' level1.dat >/dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0);
        ASSERT_EQ(LoadLevel("level1.dat", &Level), 0);
        frame_.assign(kVideoBufferBytes, 0);
        video_buffer = frame_.data();
    }
    void TearDown() override { video_buffer = nullptr; }

    // Whatever a wall left beyond the box CheckWall searched lies far outside it.
    void ClearStrayPixels(Tally& tally) {
        if (std::memcmp(frame_.data(), blank_.data(), kFrameBytes) == 0) return;
        ++tally.stray_frames;
        std::fill(frame_.begin(), frame_.end(), 0);
    }

    TempWorkDir dir_;
    std::vector<uint8_t> frame_;
    const std::vector<uint8_t> blank_ = std::vector<uint8_t>(kFrameBytes, 0);
};

TEST_F(WallCoverageTest, EveryVisiblePieceOfEveryWallIsFilledAtEveryHeading) {
    Actor& player = Actors[PlayerIndex];
    Tally tally;
    int32_t positions = 0;
    for (int32_t y = 100; y < 3000; y += 100)
        for (int32_t x = 100; x < 3000; x += 100) {
            if (OctagonTouchesWalls(MakeOctagon(x, y, player.Radius, player.Diagonal))) continue;
            bool inside_wall = false;
            for (int32_t i = 0; i <= LastWall; ++i) {
                const Wall& w = Walls[i];
                inside_wall = inside_wall || (w.Left <= x && x <= w.Right && w.Top <= y && y <= w.Bottom);
            }
            if (inside_wall) continue;
            ++positions;
            player.X = x;
            player.Y = y;
            for (int32_t heading = 0; heading < 360; heading += 10) {
                player.Heading = heading;
                bool missing_here = false;
                for (int32_t i = 0; i <= LastWall; ++i) CheckWall(i, frame_, tally, &missing_here);
                ClearStrayPixels(tally);
                ++tally.frames;
                if (missing_here) ++tally.frames_missing;
            }
        }
    std::printf("%d positions, %lld frames, %lld with a wall pixel missing; %lld of %lld walls in view miss "
                "pixels, %lld of them wholly; %lld of %lld pixels missing (%.1f %%), %lld spilled\n",
                positions, static_cast<long long>(tally.frames), static_cast<long long>(tally.frames_missing),
                static_cast<long long>(tally.walls_missing), static_cast<long long>(tally.walls_seen),
                static_cast<long long>(tally.walls_gone), static_cast<long long>(tally.missing),
                static_cast<long long>(tally.required), 100.0 * static_cast<double>(tally.missing) /
                static_cast<double>(std::max<int64_t>(tally.required, 1)),
                static_cast<long long>(tally.spilled));
    EXPECT_GT(positions, 100);
    EXPECT_EQ(tally.missing, 0) << "first: " << tally.first_missing;
    EXPECT_EQ(tally.spilled, 0) << "first: " << tally.first_spilled;
    EXPECT_EQ(tally.stray_frames, 0);
}

// Walls of every size and place around the view, many with corners on or next to the
// screen's border, where the table's rows meet their limits.
TEST_F(WallCoverageTest, RandomWallsAroundTheView) {
    Actor& player = Actors[PlayerIndex];
    uint32_t seed = 0x2545F491u;
    auto next = [&seed](int32_t low, int32_t high) {
        seed = seed * 1664525u + 1013904223u;
        return low + static_cast<int32_t>((seed >> 8) % static_cast<uint32_t>(high - low + 1));
    };
    Tally tally;
    LastWall = 0;
    Doors[0].WallA = 1;
    for (int32_t n = 0; n < 24000; ++n) {
        player.X = 1500;
        player.Y = 1500;
        Wall w{};
        if (n % 3 == 2) {
            // The diagonal B-D through a screen corner: one crossing meets two sides.
            player.Heading = 90 * next(0, 3);
            const int32_t corners[4][2] = {{-320, -240}, {319, -240}, {-320, 239}, {319, 239}};
            const int32_t* c = corners[next(0, 3)];
            const int32_t cx = 1500 + (player.Heading % 180 == 0 ? c[0] : c[1]);
            const int32_t cy = 1500 + (player.Heading % 180 == 0 ? c[1] : c[0]);
            const int32_t p = next(1, 600), q = next(1, 600), m = next(1, 4);
            w = {cx - m * p, cy - q, cx + p, cy + m * q};
        } else if (n % 3 == 0) {
            // On an axis the screen's border lies on whole world units.
            player.Heading = 90 * next(0, 3);
            const int32_t borders[] = {-321, -320, -319, -241, -240, -239, 239, 240, 241, 319, 320, 321};
            auto border = [&]() { return borders[next(0, 11)] + (next(0, 2) == 0 ? next(-300, 300) : 0); };
            w = {1500 + border(), 1500 + border(), 1500 + border(), 1500 + border()};
        } else {
            player.Heading = next(0, 359);
            const int32_t left = 1500 + next(-1500, 1500);
            const int32_t top = 1500 + next(-1500, 1500);
            w = {left, top, left + next(1, 1500), top + next(1, 1500)};
        }
        if (w.Left > w.Right) std::swap(w.Left, w.Right);
        if (w.Top > w.Bottom) std::swap(w.Top, w.Bottom);
        if (w.Left == w.Right || w.Top == w.Bottom) continue;  // a wall without area
        // Level data may give a box's bounds in the wrong order: its triangles wind the
        // other way round, and the table finds no screen corner inside them.
        if (n % 7 == 3) std::swap(w.Left, w.Right);
        if (n % 7 == 5) std::swap(w.Top, w.Bottom);
        Walls[0] = w;
        bool missing_here = false;
        CheckWall(0, frame_, tally, &missing_here);
        ClearStrayPixels(tally);
    }
    std::printf("%lld of %lld walls in view miss pixels, %lld of them wholly; %lld of %lld pixels missing, "
                "%lld spilled\n",
                static_cast<long long>(tally.walls_missing), static_cast<long long>(tally.walls_seen),
                static_cast<long long>(tally.walls_gone), static_cast<long long>(tally.missing),
                static_cast<long long>(tally.required), static_cast<long long>(tally.spilled));
    EXPECT_EQ(tally.missing, 0) << "first: " << tally.first_missing;
    EXPECT_EQ(tally.spilled, 0) << "first: " << tally.first_spilled;
    EXPECT_EQ(tally.stray_frames, 0);
}

// Walls whose corners land exactly on a screen corner or on a screen border, at every
// heading: there crossings coincide with the corner or a vertex, and rows of the table
// can match yet cut their triangle down to pieces of no area.
// The thread sanitizer adds nothing to this one-thread sweep but makes it some eighty
// times slower: under it the sweep takes every seventh heading; every other build takes
// them all.
#if defined(__SANITIZE_THREAD__)
constexpr int32_t kCornerSweepHeadingStep = 7;
#else
constexpr int32_t kCornerSweepHeadingStep = 1;
#endif

TEST_F(WallCoverageTest, WallCornersOnTheScreensCornersAndBordersAtEveryHeading) {
    Actor& player = Actors[PlayerIndex];
    player.X = 1500;
    player.Y = 1500;
    uint32_t seed = 0x9E3779B9u;
    auto next = [&seed](int32_t low, int32_t high) {
        seed = seed * 1664525u + 1013904223u;
        return low + static_cast<int32_t>((seed >> 8) % static_cast<uint32_t>(high - low + 1));
    };
    // Screen points: the four corners, the middle of each side, and points along the
    // sides next to the corners.
    const int32_t targets[][2] = {{0, 0},     {639, 0},  {0, 479},   {639, 479}, {320, 0},   {320, 479},
                                  {0, 240},   {639, 240}, {1, 0},     {0, 1},     {638, 479}, {639, 478},
                                  {639, 1},   {638, 0},   {0, 478},   {1, 479}};
    constexpr int kTargets = sizeof targets / sizeof targets[0];
    Tally tally;
    LastWall = 0;
    Doors[0].WallA = 1;
    int64_t walls = 0;
    for (int32_t heading = 0; heading < 360; heading += kCornerSweepHeadingStep) {
        player.Heading = heading;
        // The world points that the view places exactly on each target: the inverse
        // rotation, then its neighbours.
        std::vector<std::pair<int32_t, int32_t>> on[kTargets];
        const double c = std::cos(heading * std::numbers::pi / 180.0),
                     s = std::sin(heading * std::numbers::pi / 180.0);
        for (int t = 0; t < kTargets; ++t) {
            const double u = targets[t][0] - 320, v = targets[t][1] - 240;
            const int32_t wx = 1500 + static_cast<int32_t>(std::lround(u * c - v * s));
            const int32_t wy = 1500 + static_cast<int32_t>(std::lround(u * s + v * c));
            for (int32_t dy = -2; dy <= 2; ++dy)
                for (int32_t dx = -2; dx <= 2; ++dx) {
                    int32_t sx = 0, sy = 0;
                    WorldToScreen(wx + dx, wy + dy, &sx, &sy);
                    if (sx == targets[t][0] && sy == targets[t][1]) on[t].push_back({wx + dx, wy + dy});
                }
        }
        auto check = [&](Wall w) {
            if (w.Left == w.Right || w.Top == w.Bottom) return;  // a wall without area
            // Bounds in the wrong order wind the triangles the other way round.
            if (next(0, 6) == 0) std::swap(w.Left, w.Right);
            if (next(0, 6) == 0) std::swap(w.Top, w.Bottom);
            Walls[0] = w;
            ++walls;
            bool missing_here = false;
            CheckWall(0, frame_, tally, &missing_here);
            ClearStrayPixels(tally);
        };
        for (int t = 0; t < kTargets; ++t)
            for (const auto& [x, y] : on[t]) {
                // The point as each of the wall's four corners, the wall reaching a
                // little, some way or far across the view.
                for (int corner = 0; corner < 4; ++corner) {
                    const int32_t reach = corner % 2 == 0 ? 8 : next(0, 1) == 0 ? 600 : 3000;
                    const int32_t w = next(1, reach), h = next(1, reach);
                    const int32_t left = corner == 0 || corner == 3 ? x : x - w;
                    const int32_t top = corner <= 1 ? y : y - h;
                    check({left, top, left + w, top + h});
                }
                // The opposite corner on another target: a wall from corner to corner.
                for (int other = 0; other < kTargets; ++other) {
                    if (other == t || on[other].empty()) continue;
                    const auto& [ox, oy] = on[other][static_cast<std::size_t>(next(0, static_cast<int32_t>(on[other].size()) - 1))];
                    check({std::min(x, ox), std::min(y, oy), std::max(x, ox), std::max(y, oy)});
                }
            }
    }
    std::printf("%lld walls, %lld in view: %lld miss pixels, %lld of them wholly; %lld of %lld pixels missing, "
                "%lld spilled\n",
                static_cast<long long>(walls), static_cast<long long>(tally.walls_seen),
                static_cast<long long>(tally.walls_missing), static_cast<long long>(tally.walls_gone),
                static_cast<long long>(tally.missing), static_cast<long long>(tally.required),
                static_cast<long long>(tally.spilled));
    EXPECT_GT(tally.walls_seen, 50000 / kCornerSweepHeadingStep);
    EXPECT_EQ(tally.missing, 0) << "first: " << tally.first_missing;
    EXPECT_EQ(tally.spilled, 0) << "first: " << tally.first_spilled;
    EXPECT_EQ(tally.stray_frames, 0);
}

}  // namespace
