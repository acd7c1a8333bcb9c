// The view transform (a plain rotation wherever it cannot round the other way)
// against the transform's own steps for a million points, many of them on the edge
// of a pixel: every point must land on the same pixel, in every play frame width and
// with the player drawn lower.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "equivalence_plain_view.h"
#include "equivalence_support.h"
#include "render/frame_width.h"
#include "render/view.h"
#include "render/view_options.h"
#include "sim/numeric.h"

namespace {

using namespace equivalence;

class ViewTransformEquivalence : public ViewedEquivalenceTest {};

TEST_P(ViewTransformEquivalence, ViewTransformOfAMillionPoints) {
    Random r(0x5EED0008);
    LastActor = 0;
    PlayerIndex = 0;
    int32_t near_boundary = 0;
    for (int32_t n = 0; n < 1000000; ++n) {
        if (n % 1000 == 0) {
            Actors[0].X = r.Percent(90) ? r.Range(0, 2999) : Coordinate(r);
            Actors[0].Y = r.Percent(90) ? r.Range(0, 2999) : Coordinate(r);
            const int32_t kind = r.Range(0, 9);
            Actors[0].Heading = kind < 7 ? r.Range(0, 359) : (kind < 8 ? 45 * r.Range(0, 7) : r.Range(-800, 800));
        }
        const int32_t spread = r.Percent(60) ? 500 : (r.Percent(80) ? 5000 : 3000000);
        int32_t x = WrapAdd(Actors[0].X, r.Range(-spread, spread));
        int32_t y = WrapAdd(Actors[0].Y, r.Range(-spread, spread));
        if (r.Percent(1)) x = r.Any();
        if (r.Percent(1)) y = r.Any();
        int32_t fast_x = 0, fast_y = 0, plain_x = 0, plain_y = 0;
        WorldToScreen(x, y, &fast_x, &fast_y);
        PlainWorldToScreen(x, y, &plain_x, &plain_y);
        ASSERT_EQ(fast_x, plain_x) << "point " << n << " at " << x << "," << y;
        ASSERT_EQ(fast_y, plain_y) << "point " << n << " at " << x << "," << y;
        // How many points a slightly different rotation would round the other way.
        const double h = Actors[0].Heading * kDegToRad;
        const double dx = static_cast<double>(WrapSub(x, Actors[0].X));
        const double dy = static_cast<double>(WrapSub(y, Actors[0].Y));
        const double sx = FrameWidth() / 2 + 0.5 + dx * std::cos(h) + dy * std::sin(h);
        near_boundary += std::fabs(sx - std::round(sx)) < 1e-3 ? 1 : 0;
    }
    EXPECT_GT(near_boundary, 1000);
}

INSTANTIATE_TEST_SUITE_P(Views, ViewTransformEquivalence,
                         ::testing::Values(FrameView{640, 0}, FrameView{768, 0}, FrameView{854, 0},
                                           FrameView{854, 100}, FrameView{768, 37}),
                         FrameViewName);

}  // namespace
