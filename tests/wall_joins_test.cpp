// The shipped levels' walls meet where they join. One world unit is one pixel on the
// play screen, so two walls a unit apart show a black line between them; walls that
// join share their edge (or overlap).
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>

#include "world/level_loader.h"
#include "world/world.h"

namespace {

bool RangesOverlap(int32_t a0, int32_t a1, int32_t b0, int32_t b1) { return std::max(a0, b0) <= std::min(a1, b1); }

// "wall 7 and wall 9" for the first pair of walls one unit apart, "" for none.
std::string FirstSeam(const Wall* walls, int32_t last_wall) {
    for (int32_t i = 0; i <= last_wall; ++i) {
        for (int32_t j = 0; j <= last_wall; ++j) {
            const Wall& a = walls[i];
            const Wall& b = walls[j];
            const bool across_x = static_cast<int64_t>(b.Left) - a.Right == 1 && RangesOverlap(a.Top, a.Bottom, b.Top, b.Bottom);
            const bool across_y = static_cast<int64_t>(b.Top) - a.Bottom == 1 && RangesOverlap(a.Left, a.Right, b.Left, b.Right);
            if (across_x || across_y) return "wall " + std::to_string(i) + " and wall " + std::to_string(j);
        }
    }
    return "";
}

TEST(WallJoins, ShippedLevelsLeaveNoOneUnitGapBetweenWalls) {
    for (const char* level : {"level1.dat", "level2.dat", "level3.dat"}) {
        SCOPED_TRACE(level);
        ResetWorld();
        const std::string path = std::string(ZELVAR_GAME_DIR) + "/" + level;
        ASSERT_EQ(LoadLevelFromPath(path.c_str(), &Level), 0);
        ASSERT_GE(LastWall, 0);
        ASSERT_LT(LastWall, kWallCapacity);
        EXPECT_EQ(FirstSeam(Walls, LastWall), "");
    }
}

// The check itself: a seam one unit wide is found across either axis, walls that
// share an edge or overlap are not, nor walls a unit apart that never face each other.
TEST(WallJoins, FindsGapsOfOneUnitOnly) {
    struct Case {
        const char* what;
        Wall a, b;
        bool seam;
    };
    // Wall fields: Left, Top, Right, Bottom.
    const Case cases[] = {
        {"one unit across x", {500, 2450, 549, 2599}, {550, 2550, 999, 2599}, true},
        {"one unit across y", {0, 0, 2999, 49}, {0, 50, 49, 2949}, true},
        {"sharing the edge", {500, 2450, 550, 2599}, {550, 2550, 999, 2599}, false},
        {"overlapping", {500, 2450, 560, 2599}, {550, 2550, 999, 2599}, false},
        {"two units apart", {500, 2450, 548, 2599}, {550, 2550, 999, 2599}, false},
        {"a unit apart but side by side", {500, 0, 549, 100}, {550, 200, 999, 300}, false},
        {"far-out values", {INT32_MIN, 0, INT32_MAX, 10}, {INT32_MIN, 0, INT32_MAX, 10}, false},
    };
    for (const Case& c : cases) {
        const Wall walls[2] = {c.a, c.b};
        EXPECT_EQ(!FirstSeam(walls, 1).empty(), c.seam) << c.what;
    }
}

}  // namespace
