// The wall touch test of a character's octagon and the wall flags of its move against
// the plain test of every edge of every wall, on random worlds: every answer must be
// identical, the octagons often grazing wall corners and edges.
#include <gtest/gtest.h>

#include <cstdint>

#include "equivalence_plain_collision.h"
#include "equivalence_support.h"
#include "sim/collision.h"
#include "sim/movement.h"

namespace {

using namespace equivalence;

TEST_F(EquivalenceTest, WallTouchesAndWallFlags) {
    Random r(0x5EED0001);
    int32_t touched = 0;
    int32_t clear = 0;
    for (int32_t world = 0; world < 300; ++world) {
        WideWorld = world % 4 == 3;
        FillRandomWorld(r, r.Range(-1, 40), r.Range(0, 12));
        for (int32_t i = 0; i <= LastActor; ++i) {
            Actor& a = Actors[i];
            // Tentative moves mostly short, onto or near walls, sometimes far, and some
            // that bring an octagon vertex onto a wall's edge line or just short of it.
            if (LastWall >= 0 && r.Percent(30)) {
                const Wall& w = Walls[r.Range(0, LastWall)];
                const int32_t k = r.Range(0, 7);
                const int32_t vx[8] = {0, a.Diagonal, a.Radius, a.Diagonal, 0, -a.Diagonal, -a.Radius, -a.Diagonal};
                const int32_t vy[8] = {-a.Radius, -a.Diagonal, 0, a.Diagonal, a.Radius, a.Diagonal, 0, -a.Diagonal};
                const int32_t on_x = r.Percent(50) ? w.Left : w.Right;
                const int32_t on_y = r.Percent(50) ? w.Top : w.Bottom;
                const int32_t along_x =
                    WrapAdd(w.Left, r.Range(-2, 2) + (r.Percent(50) ? 0 : WrapSub(w.Right, w.Left) / 2));
                const int32_t along_y =
                    WrapAdd(w.Top, r.Range(-2, 2) + (r.Percent(50) ? 0 : WrapSub(w.Bottom, w.Top) / 2));
                const bool horizontal = r.Percent(50);
                a.NextX = WrapAdd(WrapSub(horizontal ? along_x : on_x, vx[k]), r.Range(-1, 1));
                a.NextY = WrapAdd(WrapSub(horizontal ? on_y : along_y, vy[k]), r.Range(-1, 1));
                a.X = WrapAdd(a.NextX, r.Range(-15, 15));
                a.Y = WrapAdd(a.NextY, r.Range(-15, 15));
            } else if (r.Percent(50)) {
                GrazingPoint(r, &a.NextX, &a.NextY);
            } else {
                a.NextX = WrapAdd(a.X, r.Percent(90) ? r.Range(-15, 15) : r.Any());
                a.NextY = WrapAdd(a.Y, r.Percent(90) ? r.Range(-15, 15) : r.Any());
            }
            const PlainOctagon plain = OctagonAt(a.NextX, a.NextY, a.Radius, a.Diagonal);
            const bool expected = PlainTouchesWalls(plain);
            ASSERT_EQ(OctagonTouchesWalls(MakeOctagon(a.NextX, a.NextY, a.Radius, a.Diagonal)), expected)
                << "world " << world << " actor " << i;
            (expected ? touched : clear) += 1;
            ASSERT_EQ(WallFlags(i), PlainWallFlags(i)) << "world " << world << " actor " << i;
        }
    }
    WideWorld = false;
    // The worlds must show both outcomes often, or the comparison proves little.
    EXPECT_GT(touched, 300);
    EXPECT_GT(clear, 300);
}

}  // namespace
