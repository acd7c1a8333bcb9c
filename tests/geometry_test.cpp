// Segment clipping against a rectangle and segment intersection.
#include <gtest/gtest.h>

#include <climits>

#include "sim/geometry.h"

namespace {

// Both borders belong to the rectangle: x 99 is inside, and x 100 is the first column beyond it.
constexpr Rect kSmall{0, 0, 99, 99};

// The start is passed by value and ex, ey are the end before the call; want_x, want_y are the end
// after it. A start outside the rectangle is refused with 1000 plus its region code and leaves the
// end as it was: (-1, 50) has code 8, so the result is 1008.
struct ClipCase {
    const char* what;
    int32_t x0, y0;
    Rect rect;
    int32_t ex, ey;
    int32_t result;
    int32_t want_x, want_y;
};

// The top or bottom cut comes first, and a side cut follows only if the new x is still outside. In
// "top cut" x is 50 + (0 - 50) * 10 / -100 = 55. In "bottom-right exit, then right cut" the bottom
// cut gives x 90 + 9 * 110 / 20 = 139, beyond 99, so the right cut gives y 90 + 9 * 20 / 110 = 91.
const ClipCase kClipCases[] = {
    {"both inside", 10, 10, kSmall, 50, 60, 0, 50, 60},
    {"start on the corner counts as inside", 0, 0, kSmall, 50, 50, 0, 50, 50},
    {"start on the right border, end beyond", 99, 50, kSmall, 200, 50, 4, 99, 50},
    {"end on the border is inside", 10, 10, kSmall, 99, 0, 0, 99, 0},
    {"start left, end inside: refused", -1, 50, kSmall, 50, 50, 1008, 50, 50},
    {"start below right: refused", 150, 150, kSmall, 50, 50, 1005, 50, 50},
    {"start above left: refused", -5, -5, kSmall, 50, 50, 1010, 50, 50},
    {"start right only", 100, 50, kSmall, 50, 50, 1004, 50, 50},
    {"start above only", 50, -1, kSmall, 50, 50, 1002, 50, 50},
    {"straight down out of the world", 100, 100, kWorldRect, 100, 5000, 4, 100, 2999},
    {"straight left out of the world", 100, 100, kWorldRect, -50, 100, 4, 0, 100},
    {"top cut", 50, 50, kSmall, 60, -50, 4, 55, 0},
    // Quotients truncate toward zero: -150 / 110 is -1, not -2.
    {"top-left exit, top cut only", 10, 10, kSmall, -5, -100, 4, 9, 0},
    // Corner exits: the first cut lands inside the border, so it stands.
    {"bottom-right exit, bottom cut only", 90, 90, kSmall, 110, 200, 4, 91, 99},
    // Landing exactly on the right border is not beyond it: no second cut, which would give (99, 98).
    {"bottom-right exit onto the corner", 80, 80, kSmall, 101, 100, 4, 99, 99},
    // The second cut starts again from the end as it was read.
    {"bottom-right exit, then right cut", 90, 90, kSmall, 200, 110, 4, 99, 91},
    {"top-right exit, then right cut", 90, 10, kSmall, 200, -10, 4, 99, 9},
    {"bottom-left exit, then left cut", 10, 90, kSmall, -100, 110, 4, 0, 91},
    // Products wrap at 32 bits: INT32_MAX * 2999 wraps to 2^31 - 2999, whose quotient
    // by INT32_MAX is 0, so the bottom cut lands on x 0 and no right cut follows.
    {"far end wraps", 0, 0, kWorldRect, INT32_MAX, INT32_MAX, 4, 0, 2999},
};

TEST(ClipSegmentToRect, Cases) {
    for (const ClipCase& c : kClipCases) {
        SCOPED_TRACE(c.what);
        // The end is read and written through the pointers, so each case works on copies of its
        // table values.
        int32_t x = c.ex;
        int32_t y = c.ey;
        EXPECT_EQ(ClipSegmentToRect(c.x0, c.y0, c.rect, &x, &y), c.result);
        EXPECT_EQ(x, c.want_x);
        EXPECT_EQ(y, c.want_y);
    }
}

// The start (0, 2999) is a corner of the world and counts as inside, so no refusal code may come
// back, whatever the end is. Only the result is checked, not the cut point, because products of
// such ends wrap.
TEST(ClipSegmentToRect, ExtremeValuesStayDefined) {
    const int32_t values[] = {INT32_MIN, INT32_MIN + 1, -1, 0, 1, 2999, INT32_MAX - 1, INT32_MAX};
    for (int32_t ex : values) {
        for (int32_t ey : values) {
            int32_t x = ex;
            int32_t y = ey;
            const int32_t result = ClipSegmentToRect(0, 2999, kWorldRect, &x, &y);
            EXPECT_TRUE(result == kClipInside || result == kClipCut) << ex << "," << ey;
        }
    }
}

// The code is a sum of 1 for below, 2 for above, 4 for right and 8 for left, with y growing
// downwards. (100, -1) is right and above, so 4 + 2 = 6.
TEST(RegionCode, NineRegions) {
    struct Case {
        int32_t x, y, code;
    } cases[] = {
        {50, 50, 0}, {50, 100, 1}, {50, -1, 2}, {100, 50, 4}, {100, 100, 5},
        {100, -1, 6}, {-1, 50, 8}, {-1, 100, 9}, {-1, -1, 10}, {99, 0, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(RegionCode(c.x, c.y, kSmall), c.code) << c.x << "," << c.y;
}

// Each segment is x0, y0, x1, y1. The result is 0 for a hit, 1 for a miss and 2 when the lines are
// parallel or B has no length; the wanted point counts only for a hit.
struct IntersectCase {
    const char* what;
    int32_t a[4];
    int32_t b[4];
    int32_t result;
    int32_t want_x, want_y;
};

// In the single precision case tA passes 1 by about 4.9e-8, less than half the step of 1.2e-7
// between floats just above 1, so it rounds to 1. Tested in double it would be a miss.
const IntersectCase kIntersectCases[] = {
    {"crossing", {0, 0, 10, 0}, {5, -5, 5, 5}, 0, 5, 0},
    {"touching A's end point", {0, 0, 10, 0}, {10, -5, 10, 5}, 0, 10, 0},
    {"touching B's end point", {0, 0, 10, 0}, {5, 0, 5, 5}, 0, 5, 0},
    {"end points meet", {0, 0, 10, 0}, {10, 0, 20, 7}, 0, 10, 0},
    {"one past A's end", {0, 0, 10, 0}, {11, -5, 11, 5}, 1, 0, 0},
    {"B ends short of A", {0, 0, 10, 0}, {5, 1, 5, 5}, 1, 0, 0},
    {"parallel", {0, 0, 10, 0}, {0, 3, 10, 3}, 2, 0, 0},
    {"collinear overlap", {0, 0, 10, 0}, {5, 0, 15, 0}, 2, 0, 0},
    {"B of zero length on A", {0, 0, 10, 0}, {4, 0, 4, 0}, 2, 0, 0},
    // The point is taken on A and rounded half up: 1.5 -> 2, -1.5 -> -1.
    {"rounds half up", {0, 0, 3, 2}, {0, 1, 3, 1}, 0, 2, 1},
    {"rounds half up below zero", {0, 0, -3, 2}, {0, 1, -3, 1}, 0, -1, 1},
    // tA = 1.0000000488 in double, exactly 1 in single precision: a hit at A's end.
    {"t rounded to single precision", {0, 0, 20479, 32129}, {20481, -12558, 20478, 54506}, 0, 20479, 32129},
};

TEST(IntersectSegments, Cases) {
    for (const IntersectCase& c : kIntersectCases) {
        SCOPED_TRACE(c.what);
        // No wanted point uses -777, so a write to the outputs shows even where the case expects
        // no hit.
        int32_t x = -777;
        int32_t y = -777;
        EXPECT_EQ(IntersectSegments(c.a[0], c.a[1], c.a[2], c.a[3], c.b[0], c.b[1], c.b[2], c.b[3], &x, &y),
                  c.result);
        if (c.result == kSegmentsMeet) {
            EXPECT_EQ(x, c.want_x);
            EXPECT_EQ(y, c.want_y);
        } else {
            EXPECT_EQ(x, -777) << "no point is written without a hit";
            EXPECT_EQ(y, -777);
        }
    }
}

// Segment A runs from (a, b) to (b, a) and so has no length when a equals b. Segment B spans more
// in x than 32 bits can hold. The test asks for one of the three results and leaves the point
// unchecked.
TEST(IntersectSegments, ExtremeValuesStayDefined) {
    const int32_t values[] = {INT32_MIN, -1, 0, 1, INT32_MAX};
    for (int32_t a : values) {
        for (int32_t b : values) {
            int32_t x = 0;
            int32_t y = 0;
            const int32_t result = IntersectSegments(a, b, b, a, INT32_MIN, INT32_MAX, INT32_MAX, 0, &x, &y);
            EXPECT_TRUE(result == 0 || result == 1 || result == 2);
        }
    }
}

// 65536 * 65536 is 2^32, whose low 32 bits are 0. INT32_MIN / -1 would be 2^31 and wraps back to
// INT32_MIN; the plain C++ division is undefined there. -7 / 2 drops the fraction of -3.5 and
// gives -3.
TEST(WrapArithmetic, WrapsInsteadOfOverflowing) {
    EXPECT_EQ(WrapAdd(INT32_MAX, 1), INT32_MIN);
    EXPECT_EQ(WrapSub(INT32_MIN, 1), INT32_MAX);
    EXPECT_EQ(WrapMul(65536, 65536), 0);
    EXPECT_EQ(WrapDiv(INT32_MIN, -1), INT32_MIN);
    EXPECT_EQ(WrapDiv(-7, 2), -3);
}

}  // namespace
