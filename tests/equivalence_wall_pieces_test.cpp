// A wall's pieces as the play frame builds them (a seed wholly beyond one side of the
// screen passed over) against every seed taken through every step, at random views of
// random walls: the lists must be identical, record for record.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "equivalence_plain_view.h"
#include "equivalence_support.h"
#include "render/view.h"
#include "render/wall_fill.h"

namespace {

using namespace equivalence;

TEST_F(EquivalenceTest, WallPiecesAtEveryViewOfRandomWalls) {
    Random r(0x5EED0005);
    WallTriangle expected[kWallTriangleCapacity];
    int32_t beyond = 0;
    for (int32_t n = 0; n < 4000; ++n) {
        LastActor = 0;
        PlayerIndex = 0;
        Actors[0].X = r.Percent(90) ? r.Range(0, 2999) : Coordinate(r);
        Actors[0].Y = r.Percent(90) ? r.Range(0, 2999) : Coordinate(r);
        Actors[0].Heading = r.Percent(90) ? r.Range(0, 359) : r.Range(-2000, 2000);
        // Walls all around the view, many off the screen on one side, some huge, and
        // (with the view on an axis) some with corners exactly on the screen's border.
        Wall w = RandomWall(r);
        if (r.Percent(25)) {
            Actors[0].Heading = 90 * r.Range(0, 3);
            const int32_t borders[] = {-322, -321, -320, -319, -241, -240, -239, 239, 240, 241, 319, 320, 321};
            auto border = [&]() { return borders[r.Range(0, 12)] + r.Range(-1, 1) * r.Range(0, 40); };
            w = Wall{WrapAdd(Actors[0].X, border()), WrapAdd(Actors[0].Y, border()), WrapAdd(Actors[0].X, border()),
                     WrapAdd(Actors[0].Y, border())};
        } else if (r.Percent(70)) {
            const int32_t left = WrapAdd(Actors[0].X, r.Range(-1500, 1500));
            const int32_t top = WrapAdd(Actors[0].Y, r.Range(-1500, 1500));
            w = Wall{left, top, WrapAdd(left, r.Range(-50, 400)), WrapAdd(top, r.Range(-50, 400))};
        }
        PlainBuildWall(w);
        const int32_t expected_last = LastWallTriangle;
        std::memcpy(expected, WallTriangleList, sizeof expected);
        std::memset(WallTriangleList, 0x5A, sizeof WallTriangleList);
        BuildWallTriangles(w);
        ASSERT_EQ(LastWallTriangle, expected_last) << "case " << n;
        for (int32_t k = 0; k <= expected_last; ++k)
            ASSERT_EQ(std::memcmp(&WallTriangleList[k], &expected[k], sizeof(WallTriangle)), 0)
                << "case " << n << " record " << k;
        // How often the fast build had a seed to pass over.
        int32_t x[4], y[4];
        WorldToScreen(w.Left, w.Top, &x[0], &y[0]);
        WorldToScreen(w.Right, w.Top, &x[1], &y[1]);
        WorldToScreen(w.Right, w.Bottom, &x[2], &y[2]);
        WorldToScreen(w.Left, w.Bottom, &x[3], &y[3]);
        bool left = true, right = true, above = true, below = true;
        for (int k = 0; k < 4; ++k) {
            left = left && x[k] < 0;
            right = right && x[k] > 639;
            above = above && y[k] < 0;
            below = below && y[k] > 479;
        }
        beyond += (left || right || above || below) ? 1 : 0;
    }
    EXPECT_GT(beyond, 1000);
}

}  // namespace
