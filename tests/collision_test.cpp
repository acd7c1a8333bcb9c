/*
 * Checks how octagons meet walls and how shot paths are cut by walls and actors. Small tables with
 * hand-worked positions fix the edge cases, and two brute-force helpers, which try every edge pair
 * through IntersectSegments, serve as the reference for large sweeps over near, far and wrapping
 * coordinates. Walls and actors are kept in global tables, whose used part ends at LastWall and
 * LastActor; the fixture empties both, and a test then adds what it needs. The functions that cut
 * a path move its end point in place, so a path can be used for one call only when its original
 * end matters.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "sim/collision.h"
#include "sim/geometry.h"
#include "world/world.h"
#include "world_fixture.h"

namespace {

class CollisionTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetWorld();
        // -1 marks an empty table, so the first wall or actor added gets index 0.
        LastWall = -1;
        LastActor = -1;
    }
    static void AddWall(int32_t left, int32_t top, int32_t right, int32_t bottom) {
        PlaceWall(left, top, right, bottom);
    }
    static void AddActor(int32_t x, int32_t y, int32_t radius) { PlaceActor(x, y, radius); }
};

// Every octagon edge against every wall edge, with no shortcut.
bool TouchesWallsBruteForce(const Octagon& o) {
    for (int32_t w = 0; w <= LastWall; ++w) {
        const Wall& b = Walls[w];
        // The four sides as x1, y1, x2, y2. Only sides are tried, so a box lying wholly inside the
        // octagon, or the reverse, does not count as touching.
        const int32_t edges[4][4] = {{b.Left, b.Top, b.Right, b.Top},
                                     {b.Left, b.Bottom, b.Right, b.Bottom},
                                     {b.Left, b.Top, b.Left, b.Bottom},
                                     {b.Right, b.Top, b.Right, b.Bottom}};
        for (int k = 0; k < 8; ++k) {
            for (const auto& e : edges) {
                int32_t hx = 0, hy = 0;
                // The remainder joins vertex 7 back to vertex 0 and closes the octagon.
                if (IntersectSegments(o.X[k], o.Y[k], o.X[(k + 1) % 8], o.Y[(k + 1) % 8], e[0], e[1], e[2], e[3], &hx,
                                      &hy) == kSegmentsMeet)
                    return true;
            }
        }
    }
    return false;
}

// Reference for FindActorHit: returns the index of the actor hit, or -1, and shortens the path.
// Each edge is tried against the path as cut so far. With actors at x 300 and then 200, the path
// ends at 290 and then 190, and the second one is returned; in the other order the far actor no
// longer meets the shortened path.
int32_t FindActorHitBruteForce(ShotPath& path, int32_t skip) {
    int32_t hit = -1;
    for (int32_t j = 0; j <= LastActor; ++j) {
        if (j == skip) continue;
        const Octagon o = ActorOctagon(Actors[j]);
        int32_t hx = path.EndX, hy = path.EndY;
        for (int k = 0; k < 8; ++k) {
            if (IntersectSegments(o.X[k], o.Y[k], o.X[(k + 1) % 8], o.Y[(k + 1) % 8], path.StartX, path.StartY,
                                  path.EndX, path.EndY, &hx, &hy) != kSegmentsMeet)
                continue;
            AcceptPathCut(path, hx, hy);
            hit = j;
        }
    }
    return hit;
}

}  // namespace

TEST_F(CollisionTest, OctagonVerticesRunClockwiseFromTheTop) {
    // The arguments are centre x, centre y, radius and diagonal offset. Y grows downwards, so the
    // top vertex is at 200 - 10 = 190.
    const Octagon o = MakeOctagon(100, 200, 10, 7);
    const int32_t xs[8] = {100, 107, 110, 107, 100, 93, 90, 93};
    const int32_t ys[8] = {190, 193, 200, 207, 210, 207, 200, 193};
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(o.X[k], xs[k]) << "vertex " << k;
        EXPECT_EQ(o.Y[k], ys[k]) << "vertex " << k;
    }
}

// The two corner cases differ by 2 units. The edge from (507, 493) to (510, 500) reaches x 509 at
// about y 497.7, so a wall ending at y 496 is missed and one ending at 498 is cut.
TEST_F(CollisionTest, OctagonTouchesOnlyWallsWhoseEdgesItCrosses) {
    struct Case {
        const char* what;
        Wall wall;
        bool touches;
    };
    const Case cases[] = {
        {"right vertex on the wall's left edge", {510, 400, 600, 600}, true},
        {"one unit short of the wall", {511, 400, 600, 600}, false},
        {"top vertex on the wall's bottom edge", {400, 300, 600, 490}, true},
        {"diagonal edge passes beside the corner", {509, 400, 600, 496}, false},
        {"diagonal edge cuts the corner", {509, 400, 600, 498}, true},
        {"octagon wholly inside a wall box", {400, 400, 600, 600}, false},
        {"wall wholly inside the octagon", {497, 497, 503, 503}, false},
    };
    for (const Case& c : cases) {
        // Empties the table so that each case is tested against its own wall alone.
        LastWall = -1;
        AddWall(c.wall.Left, c.wall.Top, c.wall.Right, c.wall.Bottom);
        EXPECT_EQ(OctagonTouchesWalls(MakeOctagon(500, 500, 10, 7)), c.touches) << c.what;
    }
}

TEST_F(CollisionTest, OnlyWallsUpToLastWallCount) {
    AddWall(0, 0, 10, 10);
    AddWall(495, 495, 505, 600);  // crosses the octagon, but lies beyond LastWall
    LastWall = 0;
    EXPECT_FALSE(OctagonTouchesWalls(MakeOctagon(500, 500, 10, 7)));
    // The second wall stayed in the table; raising the last index is enough to make it count
    // again.
    LastWall = 1;
    EXPECT_TRUE(OctagonTouchesWalls(MakeOctagon(500, 500, 10, 7)));
}

TEST_F(CollisionTest, WallTestAgreesWithTheEdgeByEdgeTestEverywhere) {
    // Walls near and far, thin and degenerate, and far out where the 32-bit products
    // wrap: the shortcut for distant boxes must never change the answer.
    const std::vector<Wall> walls = {
        {100, 100, 140, 130},      {200, 90, 200, 160},        {90, 200, 180, 200},
        {15990, 100, 16020, 130},  {-16010, -16005, -15995, -15990},
        {1000000000, 100, 1000000040, 140}, {100, -1500000000, 140, 1500000000},
    };
    const std::vector<int32_t> centres_x = {60, 80, 95, 100, 105, 120, 139, 141, 155, 190, 200, 210,
                                            15975, 15990, 16000, 16025, -16000, -16015, 1000000000, 1000000020};
    // Together with the x values, radii and shifts this gives 7140 octagons for each wall. The far
    // values put some of them right beside the far walls, where both a hit and a miss are
    // possible.
    const std::vector<int32_t> centres_y = {60, 80, 95, 100, 115, 129, 131, 150, 175, 195, 200, 205,
                                            -16000, -15985, 16000, 1499999995, -1500000000};
    for (const Wall& w : walls) {
        LastWall = -1;
        AddWall(w.Left, w.Top, w.Right, w.Bottom);
        for (int32_t radius : {3, 10, 25}) {
            // Whole-number division gives offsets 2, 7 and 17 for the three radii.
            const int32_t diagonal = radius * 7 / 10;
            for (int32_t cx : centres_x) {
                for (int32_t cy : centres_y) {
                    // Small shifts make the octagon slide across each limit one unit at a time; dx
                    // / 2 rounds towards zero, so y moves by -1 to 1.
                    for (int32_t dx = -3; dx <= 3; ++dx) {
                        const Octagon o = MakeOctagon(cx + dx, cy + dx / 2, radius, diagonal);
                        ASSERT_EQ(OctagonTouchesWalls(o), TouchesWallsBruteForce(o))
                            << "wall " << w.Left << "," << w.Top << " centre " << cx + dx << "," << cy + dx / 2
                            << " radius " << radius;
                    }
                }
            }
        }
    }
}

// The length is measured from the cut point to the path's end and may equal the path's own length,
// here 10. (8, 8) gives 2 + 8 = 10 and is accepted; (5, 6) gives 11 and is refused, as is (-1, 0),
// which lies behind the start.
TEST_F(CollisionTest, PathCutIsAcceptedOnlyWithinThePathsManhattanLength) {
    struct Case {
        int32_t hx, hy;
        bool accepted;
    };
    for (const Case c : {Case{5, 0, true}, Case{0, 0, true}, Case{-1, 0, false}, Case{5, 6, false},
                         Case{8, 8, true}}) {
        ShotPath path{0, 0, 10, 0};
        EXPECT_EQ(AcceptPathCut(path, c.hx, c.hy), c.accepted) << c.hx << "," << c.hy;
        // A refused cut leaves the end where it was.
        EXPECT_EQ(path.EndX, c.accepted ? c.hx : 10);
        EXPECT_EQ(path.EndY, c.accepted ? c.hy : 0);
    }
}

TEST_F(CollisionTest, PathsAreCutAtTheNearestWallEdge) {
    struct Case {
        const char* what;
        ShotPath path;
        bool cut;
        int32_t end_x, end_y;
    };
    // Wall 0 spans x 200..210, wall 1 x 150..160, both y 400..600.
    const Case cases[] = {
        {"rightwards, the later wall is nearer", {100, 500, 300, 500}, true, 150, 500},
        {"leftwards from between the walls", {180, 500, 100, 500}, true, 160, 500},
        {"diagonal between the walls", {170, 380, 190, 420}, false, 190, 420},
        {"down into wall 0's top edge", {205, 380, 205, 420}, true, 205, 400},
        {"slanted onto wall 1's left edge", {140, 480, 152, 486}, true, 150, 485},
        {"above both walls", {100, 300, 300, 300}, false, 300, 300},
        {"inside a wall, crossing no edge", {202, 500, 208, 500}, false, 208, 500},
        {"from on an edge towards smaller x", {200, 500, 190, 500}, true, 200, 500},
        {"from on an edge towards larger x", {200, 500, 205, 500}, false, 205, 500},
        {"zero length", {180, 500, 180, 500}, false, 180, 500},
    };
    // The wall at larger x comes first in the table, so on the rightward path the first cut found,
    // at 200, must still give way to the one at 150.
    AddWall(200, 400, 210, 600);
    AddWall(150, 400, 160, 600);
    for (const Case& c : cases) {
        // Works on a copy, because clipping moves the end point.
        ShotPath path = c.path;
        EXPECT_EQ(ClipPathToWalls(path), c.cut) << c.what;
        EXPECT_EQ(path.EndX, c.end_x) << c.what;
        EXPECT_EQ(path.EndY, c.end_y) << c.what;
    }
}

// The result may not depend on table order: the far actor must neither win by coming first nor
// replace a nearer one by coming later.
TEST_F(CollisionTest, ActorHitIsTheNearerOfTwoWhateverTheirIndexOrder) {
    for (bool near_first : {true, false}) {
        LastActor = -1;
        if (near_first) {
            AddActor(200, 500, 10);
            AddActor(300, 500, 10);
        } else {
            AddActor(300, 500, 10);
            AddActor(200, 500, 10);
        }
        const int32_t near_index = near_first ? 0 : 1;
        ShotPath path{100, 500, 1000, 500};
        EXPECT_EQ(FindActorHit(path, -1), near_index);
        EXPECT_EQ(path.EndX, 190);  // the near octagon's left vertex
        EXPECT_EQ(path.EndY, 500);
    }
}

TEST_F(CollisionTest, ActorHitSkipsTheGivenIndexAndNeedsAPathOfSomeLength) {
    AddActor(100, 500, 10);  // the shooter, standing at the path's start
    AddActor(300, 500, 10);
    ShotPath path{100, 500, 1000, 500};
    // The path starts at the centre of actor 0, so without the skip it would end at that octagon's
    // right vertex, 100 + 10 = 110.
    EXPECT_EQ(FindActorHit(path, 0), 1);
    EXPECT_EQ(path.EndX, 290);

    ShotPath own{100, 500, 1000, 500};
    EXPECT_EQ(FindActorHit(own, -1), 0);  // unskipped, the shooter's own octagon is nearest
    EXPECT_EQ(own.EndX, 110);

    ShotPath still{300, 500, 300, 500};
    // A path of no length hits nothing, even though it lies at the centre of actor 1.
    EXPECT_EQ(FindActorHit(still, -1), -1);

    ShotPath touching{250, 500, 290, 500};  // ends exactly on the left vertex
    EXPECT_EQ(FindActorHit(touching, -1), 1);
}

TEST_F(CollisionTest, ActorHitAgreesWithTheEdgeByEdgeTestEverywhere) {
    const std::vector<std::vector<int32_t>> placements = {
        {200, 500, 10}, {230, 507, 10}, {260, 490, 25}, {15990, 15990, 12}, {1000000000, 500, 10},
    };
    for (const auto& p : placements) AddActor(p[0], p[1], p[2]);
    // Each path runs from a start to a grid of ends around an aim point; far starts make
    // the 32-bit products wrap.
    const std::vector<ShotPath> aims = {{100, 500, 100, 500},
                                        {15950, 15980, 15950, 15980},
                                        {999999990, 503, 999999990, 503},
                                        {-2000000000, 480, 200, 500},
                                        {230, 2000000000, 230, 500},
                                        {1000000000, -2100000000, 200, 500}};
    for (const ShotPath& aim : aims) {
        // Counting from -400 by 7 passes from -1 to 6 and never gives 0, so no path here has zero
        // length, a case the reference does not treat separately.
        for (int32_t ex = -400; ex <= 400; ex += 7) {
            for (int32_t ey = -60; ey <= 60; ey += 3) {
                ShotPath fast{aim.StartX, aim.StartY, aim.EndX + ex, aim.EndY + ey};
                // Both searches shorten the path they are given, so each needs its own copy, and
                // the two ends are compared as well as the index.
                ShotPath slow = fast;
                ASSERT_EQ(FindActorHit(fast, -1), FindActorHitBruteForce(slow, -1)) << ex << "," << ey;
                ASSERT_EQ(fast.EndX, slow.EndX);
                ASSERT_EQ(fast.EndY, slow.EndY);
            }
        }
    }
}
