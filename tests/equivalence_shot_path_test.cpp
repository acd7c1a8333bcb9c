// Shot paths cut at walls (directly and through the walls taken for the tick) and the
// character they hit, against the plain tests of every wall and every character, on
// random worlds: paths and hits must be identical, bit for bit.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>

#include "equivalence_plain_collision.h"
#include "equivalence_support.h"
#include "sim/collision.h"

namespace {

using namespace equivalence;

// A shot path: random, or from near one thing to near another, sometimes long.
ShotPath RandomPath(Random& r) {
    ShotPath p{};
    if (r.Percent(25)) {
        p = ShotPath{AnyCoordinate(r), AnyCoordinate(r), AnyCoordinate(r), AnyCoordinate(r)};
        return p;
    }
    GrazingPoint(r, &p.StartX, &p.StartY);
    GrazingPoint(r, &p.EndX, &p.EndY);
    if (r.Percent(30)) {
        // Past the far point: the path reaches beyond what it grazes.
        p.EndX = WrapAdd(p.EndX, WrapSub(p.EndX, p.StartX));
        p.EndY = WrapAdd(p.EndY, WrapSub(p.EndY, p.StartY));
    }
    if (r.Percent(10)) {
        p.EndX = p.StartX;  // along an axis
    } else if (r.Percent(10)) {
        p.EndY = p.StartY;
    }
    return p;
}

TEST_F(EquivalenceTest, ShotPathsAgainstWallsAndCharacters) {
    Random r(0x5EED0002);
    int32_t cut = 0;
    int32_t hit = 0;
    const auto taken = std::make_unique<ShotWalls>();
    for (int32_t world = 0; world < 200; ++world) {
        WideWorld = world % 4 == 3;
        FillRandomWorld(r, r.Range(-1, 40), r.Range(0, 15));
        TakeShotWalls(*taken);
        for (int32_t n = 0; n < 20; ++n) {
            const ShotPath path = RandomPath(r);
            ShotPath expected = path;
            const bool expected_cut = PlainClipPathToWalls(expected);
            ShotPath fast = path;
            ASSERT_EQ(ClipPathToWalls(fast), expected_cut) << "world " << world << " path " << n;
            ASSERT_EQ(std::memcmp(&fast, &expected, sizeof fast), 0) << "world " << world << " path " << n;
            ShotPath prepared = path;
            ASSERT_EQ(ClipPathToShotWalls(prepared, *taken), expected_cut) << "world " << world << " path " << n;
            ASSERT_EQ(std::memcmp(&prepared, &expected, sizeof prepared), 0) << "world " << world << " path " << n;
            cut += expected_cut ? 1 : 0;

            const int32_t skip = r.Percent(50) ? -1 : r.Range(0, LastActor);
            ShotPath plain_hit = path;
            const int32_t expected_hit = PlainFindActorHit(plain_hit, skip);
            ShotPath fast_hit = path;
            ASSERT_EQ(FindActorHit(fast_hit, skip), expected_hit) << "world " << world << " path " << n;
            ASSERT_EQ(std::memcmp(&fast_hit, &plain_hit, sizeof fast_hit), 0) << "world " << world << " path " << n;
            hit += expected_hit >= 0 ? 1 : 0;
        }
    }
    WideWorld = false;
    EXPECT_GT(cut, 300);
    EXPECT_GT(hit, 300);
}

}  // namespace
