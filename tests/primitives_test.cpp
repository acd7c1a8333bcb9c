// Rectangles, Bresenham lines, clipped lines and triangle fills on the 640 x 480 frame.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <initializer_list>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "render/frame_buffer.h"
#include "render/primitives.h"

namespace {

using PixelSet = std::set<std::pair<int32_t, int32_t>>;

// Neither byte of the ink (0x1F, 0xF8) equals the background byte, so even a single stray byte of
// it in a guard shows.
constexpr uint16_t kInk = 0xF81F;
constexpr uint8_t kBackground = 0x5A;  // every byte of the frame and its guards
// At 1280 bytes a row this is a little over three rows on each side, so a store on row -1 or row
// 480 lands in a guard instead of outside the vector.
constexpr std::size_t kGuardBytes = 4096;

// A frame with guard bytes on both sides, so that a store outside the 640 x 480
// pixels (or one that wraps to the neighbouring row) shows.
class Frame {
public:
    Frame() : bytes_(kGuardBytes + kFrameBytes + kGuardBytes, kBackground) {}
    uint8_t* Pixels() { return bytes_.data() + kGuardBytes; }

    // Reads only the 640 x 480 pixels and only one colour, so a store into the guards does not
    // appear here. Tests that care about those pair it with GuardsUntouched.
    PixelSet Stored(uint16_t colour = kInk) {
        PixelSet set;
        for (int32_t y = 0; y < kScreenHeight; ++y)
            for (int32_t x = 0; x < kScreenWidth; ++x)
                if (LoadPixel(Pixels(), kFramePitch, x, y) == colour) set.insert({x, y});
        return set;
    }
    // Counts in place, because a set with an entry for each of the 307200 pixels would be slow and
    // large when the whole frame is filled.
    int32_t Count(uint16_t colour) {
        int32_t n = 0;
        for (int32_t y = 0; y < kScreenHeight; ++y)
            for (int32_t x = 0; x < kScreenWidth; ++x) n += LoadPixel(Pixels(), kFramePitch, x, y) == colour;
        return n;
    }
    // Stricter than an empty Stored(): it looks at the guards as well, and a pixel of a wrong
    // colour fails it too.
    bool Untouched() {
        for (uint8_t b : bytes_)
            if (b != kBackground) return false;
        return true;
    }
    bool GuardsUntouched() {
        // One index walks both guards together; the rear one starts after the front guard and the
        // frame bytes.
        for (std::size_t i = 0; i < kGuardBytes; ++i)
            if (bytes_[i] != kBackground || bytes_[kGuardBytes + kFrameBytes + i] != kBackground) return false;
        return true;
    }

private:
    std::vector<uint8_t> bytes_;
};

// Pixels drawn as text, '#' for ink, with the top-left character at (left, top).
PixelSet FromArt(int32_t left, int32_t top, std::initializer_list<const char*> rows) {
    PixelSet set;
    int32_t y = top;
    for (const char* row : rows) {
        // Any character other than '#' only holds its column. FromArt(2, 10, {"###", "###"}) gives
        // x 2 to 4 on rows 10 and 11.
        for (int32_t i = 0; row[i] != 0; ++i)
            if (row[i] == '#') set.insert({left + i, y});
        ++y;
    }
    return set;
}

PixelSet FromList(std::initializer_list<std::pair<int32_t, int32_t>> points) { return PixelSet(points); }

// Both ends are included, so Row(10, 0, 20) holds 21 pixels; from_x above to_x gives an empty set.
PixelSet Row(int32_t y, int32_t from_x, int32_t to_x) {
    PixelSet set;
    for (int32_t x = from_x; x <= to_x; ++x) set.insert({x, y});
    return set;
}

TEST(StorePixel, LowByteFirstAtRowTimesPitch) {
    Frame frame;
    StorePixel(frame.Pixels(), kFramePitch, 3, 2, 0x1234);
    // Row 2 starts at byte 2560 and x 3 is 6 bytes further, as a pixel takes two bytes. The pitch
    // is written out as 1280 so that the test does not depend on kFramePitch being right.
    EXPECT_EQ(frame.Pixels()[2 * 1280 + 6], 0x34);
    EXPECT_EQ(frame.Pixels()[2 * 1280 + 7], 0x12);
}

TEST(FillRect, RefusalsAndBounds) {
    struct Case {
        const char* what;
        int32_t x1, x2, y1, y2;
        // 0 means refused for lying off the screen. Reversed bounds on the screen still give 1 and
        // simply fill nothing.
        int32_t result;
        PixelSet pixels;
    };
    // The y2 = -1 and x2 = -1 cases are reversed as well as off the screen and still expect 0, so
    // the screen test has to decide before an empty range can be accepted.
    const Case cases[] = {
        {"x1 off the right", 640, 650, 0, 10, 0, {}},
        {"y2 above the top", 0, 10, 0, -1, 0, {}},
        {"x2 off the left", 5, -1, 0, 10, 0, {}},
        {"y1 below the bottom", 0, 10, 480, 479, 0, {}},
        {"x bounds reversed", 10, 5, 0, 10, 1, {}},
        {"y bounds reversed", 0, 10, 10, 5, 1, {}},
        // Both x bounds come first, then both y bounds; all four are inclusive.
        {"small rectangle", 2, 4, 10, 11, 1, FromArt(2, 10, {"###", "###"})},
        {"single pixel at the far corner", 639, 639, 479, 479, 1, {{639, 479}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh frame for each case keeps the ink of an earlier one out of the comparison.
        Frame frame;
        EXPECT_EQ(FillRect(c.x1, c.x2, c.y1, c.y2, kInk, frame.Pixels(), kFramePitch), c.result);
        EXPECT_EQ(frame.Stored(), c.pixels);
        EXPECT_TRUE(frame.GuardsUntouched());
    }
}

TEST(FillRect, WholeFrame) {
    Frame frame;
    EXPECT_EQ(FillRect(0, 639, 0, 479, kInk, frame.Pixels(), kFramePitch), 1);
    // The last pixel ends right where the rear guard begins, so filling one column or row too many
    // would show in the guard check below.
    EXPECT_EQ(frame.Count(kInk), 640 * 480);
    EXPECT_TRUE(frame.GuardsUntouched());
}

TEST(DrawLine, PixelsOfEachDirection) {
    struct Case {
        const char* what;
        int32_t x1, y1, x2, y2;
        PixelSet pixels;
    };
    // Each step along the longer axis takes the nearest pixel on the other one. From (0, 0) to (3,
    // 1), x 1 is a third of the way up and stays on row 0, while x 2 rounds to row 1. In the 4 by
    // 1 segment x 2 lies exactly halfway, and a tie takes the step in the walking direction: row 1
    // going forwards, row 0 going backwards. Swapping the ends of a line to simplify the code
    // would therefore change its pixels.
    const Case cases[] = {
        {"x-major", 0, 0, 3, 1, FromList({{0, 0}, {1, 0}, {2, 1}, {3, 1}})},
        {"diagonal counts as y-major", 0, 0, 2, 2, FromList({{0, 0}, {1, 1}, {2, 2}})},
        {"y-major", 0, 0, 1, 3, FromList({{0, 0}, {0, 1}, {1, 2}, {1, 3}})},
        {"zero length", 7, 9, 7, 9, FromList({{7, 9}})},
        {"negative steps", 5, 5, 2, 4, FromList({{5, 5}, {4, 5}, {3, 4}, {2, 4}})},
        // The same segment walked the other way takes the other middle pixel.
        {"forwards", 0, 0, 4, 1, FromList({{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}})},
        {"backwards", 4, 1, 0, 0, FromList({{4, 1}, {3, 1}, {2, 0}, {1, 0}, {0, 0}})},
        {"along the bottom row", 639, 479, 630, 479, Row(479, 630, 639)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Frame frame;
        EXPECT_EQ(DrawLine(c.x1, c.y1, c.x2, c.y2, kInk, frame.Pixels(), kFramePitch), 1);
        EXPECT_EQ(frame.Stored(), c.pixels);
    }
}

TEST(DrawLine, RefusesAnyEndOffTheScreen) {
    // Each line has one end on the screen and the other beyond it, so testing a single end is not
    // enough. The difference between 5 and INT32_MIN does not fit in int32_t, which is why the
    // ends must be checked before any subtraction in that type.
    const int32_t ends[][4] = {
        {0, 0, 640, 0}, {640, 10, 0, 10}, {10, -1, 10, 100}, {10, 100, 10, 480}, {INT32_MIN, 0, 5, 5},
    };
    for (const auto& e : ends) {
        Frame frame;
        EXPECT_EQ(DrawLine(e[0], e[1], e[2], e[3], kInk, frame.Pixels(), kFramePitch), 0);
        EXPECT_TRUE(frame.Untouched()) << "not even the part on the screen is drawn";
    }
}

TEST(DrawClippedLine, OneEndInside) {
    struct Case {
        const char* what;
        int32_t x1, y1, x2, y2;
        PixelSet pixels;
    };
    const Case cases[] = {
        {"first end inside", 100, 100, 100, 5000, [] {
             // Row only makes horizontal runs, so this column is built by a lambda called on the
             // spot: 380 pixels, from y 100 to the bottom row.
             PixelSet s;
             for (int32_t y = 100; y <= 479; ++y) s.insert({100, y});
             return s;
         }()},
        {"second end inside", -50, 10, 20, 10, Row(10, 0, 20)},
        {"both inside", 3, 4, 6, 5, FromList({{3, 4}, {4, 4}, {5, 5}, {6, 5}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Frame frame;
        DrawClippedLine(c.x1, c.y1, c.x2, c.y2, ScreenRect, kInk, frame.Pixels(), kFramePitch);
        EXPECT_EQ(frame.Stored(), c.pixels);
    }
}

TEST(DrawClippedLine, CrossingSegmentIsDrawnFromBothCrossings) {
    Frame frame;
    // Both ends are outside here. On a level line the walks from the two crossings cover the same
    // pixels, so the result is one plain row.
    DrawClippedLine(-100, 240, 800, 240, ScreenRect, kInk, frame.Pixels(), kFramePitch);
    EXPECT_EQ(frame.Stored(), Row(240, 0, 639));

    // A slanted crossing near the corner. The top edge meets it at (4, 0); its first end
    // is clipped to (0, 1) and the line walked (4, 0) -> (0, 1). The left edge then meets
    // the shortened segment at (0, 1), whose second end clips to (3, 0) and is walked
    // (0, 1) -> (3, 0). Each walk alone would miss a pixel of the other.
    Frame corner;
    // The exact top crossing is x 3.5, taken as 4; the exact left crossing is y 2 - 8/11, about
    // 1.27, taken as 1.
    DrawClippedLine(-2, 2, 9, -2, ScreenRect, kInk, corner.Pixels(), kFramePitch);
    // The first walk stores (4,0), (3,0), (2,1), (1,1), (0,1) and the second (0,1), (1,1), (2,0),
    // (3,0). Column 2 therefore has ink on both rows, which a single walk would not give.
    EXPECT_EQ(corner.Stored(), FromArt(0, 0, {"..###", "###.."}));
}

TEST(DrawClippedLine, MissingTheRectangleDrawsNothing) {
    // The second segment lies on x + y = -5 and the last on x + y = -1, while no screen pixel has
    // a sum below 0, so both pass outside the top-left corner. The last one misses it by a single
    // unit, and its extent of 4294967295 in each direction does not fit in 32 bits.
    const int32_t segments[][4] = {
        {-10, -10, 700, -5},   // above the screen
        {-10, 5, 5, -10},      // passes outside the top-left corner
        {650, 0, 700, 479},    // right of the screen
        {INT32_MIN, INT32_MAX, INT32_MAX, INT32_MIN},
    };
    for (const auto& s : segments) {
        Frame frame;
        DrawClippedLine(s[0], s[1], s[2], s[3], ScreenRect, kInk, frame.Pixels(), kFramePitch);
        EXPECT_TRUE(frame.Untouched()) << s[0] << "," << s[1] << " " << s[2] << "," << s[3];
    }
}

TEST(DrawClippedLine, RectangleOffTheScreenDrawsNothingOffIt) {
    Frame frame;
    // Clipping is done against the rectangle passed in, not against the screen. The line is cut at
    // x 700, past column 639, and then not even its visible part from x 100 is drawn.
    const Rect wide{-10, -10, 700, 500};
    DrawClippedLine(100, 100, 1000, 100, wide, kInk, frame.Pixels(), kFramePitch);
    EXPECT_TRUE(frame.Untouched()) << "the clipped end (700, 100) is off the screen";
}

TEST(FillFlatTriangle, Shapes) {
    struct Case {
        const char* what;
        // The base runs along row y0 from xa to xb, in either order, and the apex (xc, yc) may lie
        // above or below it.
        int32_t xa, y0, xc, yc, xb;
        PixelSet pixels;
    };
    // An x-major edge covers several columns on a row, and the span is bounded by the first one
    // its walk reaches there. From (10, 10) to (18, 13) the walk enters rows 11, 12 and 13 at x
    // 12, 14 and 17, which are the left ends drawn. With both edges x-major and the apex at (13,
    // 12), the walkers cross and enter row 13 at x 14 and x 12, so the extra span is 12 to 14 and
    // its ends arrive in reverse order.
    const Case cases[] = {
        {"both edges y-major", 100, 50, 104, 54, 108,
         FromArt(100, 50, {"#########", ".#######.", "..#####..", "...###...", "....#...."})},
        {"base ends given right to left", 108, 50, 104, 54, 100,
         FromArt(100, 50, {"#########", ".#######.", "..#####..", "...###...", "....#...."})},
        {"left edge x-major", 10, 10, 18, 13, 17,
         FromArt(10, 10, {"########.", "..######.", "....#####", ".......##"})},
        {"right edge x-major", 10, 10, 10, 13, 18,
         FromArt(10, 10, {"#########", "#######..", "#####....", "##......."})},
        // Both walkers take one step past the apex, and that last span is filled too.
        {"both edges x-major", 10, 10, 13, 12, 16, FromArt(10, 10, {"#######", ".#####.", "...#...", "..###.."})},
        {"both edges x-major, apex up", 10, 10, 13, 8, 16,
         FromArt(10, 7, {"..###..", "...#...", ".#####.", "#######"})},
        {"apex on the base row", 10, 5, 20, 5, 30, Row(5, 10, 30)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Frame frame;
        EXPECT_EQ(FillFlatTriangle(c.xa, c.y0, c.xc, c.yc, c.xb, kInk, frame.Pixels(), kFramePitch), 1);
        EXPECT_EQ(frame.Stored(), c.pixels);
    }
}

TEST(FillFlatTriangle, StepsPastTheFrameAreDropped) {
    struct Case {
        const char* what;
        int32_t xa, y0, xc, yc, xb;
        PixelSet pixels;
    };
    // The first two shapes have the proportions of the x-major pair above, whose extra span would
    // now fall on row 480 or row -1; only the rows up to the apex may remain.
    const Case cases[] = {
        {"apex on the bottom row", 100, 477, 103, 479, 106, FromArt(100, 477, {"#######", ".#####.", "...#..."})},
        {"apex on the top row", 10, 2, 13, 0, 16, FromArt(10, 0, {"...#...", ".#####.", "#######"})},
        {"apex on the right column", 637, 5, 639, 6, 637, FromArt(637, 5, {"#..", ".##"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Frame frame;
        EXPECT_EQ(FillFlatTriangle(c.xa, c.y0, c.xc, c.yc, c.xb, kInk, frame.Pixels(), kFramePitch), 1);
        // A store at column 640 would wrap to column 0 of the next row, inside the frame, where
        // the guards cannot see it. This comparison catches that, and the guard check catches rows
        // above and below.
        EXPECT_EQ(frame.Stored(), c.pixels);
        EXPECT_TRUE(frame.GuardsUntouched());
    }
}

TEST(FillFlatTriangle, RefusalsAndEdgesWithoutLength) {
    struct Case {
        const char* what;
        int32_t xa, y0, xc, yc, xb;
        int32_t result;
    };
    // 2 means that the apex coincides with a base end, leaving an edge without length; 0 means
    // that a coordinate is off the screen. A base of zero width is no reason for 2, as the apex on
    // the right column above shows.
    const Case cases[] = {
        {"apex on the left base end", 10, 10, 10, 10, 20, 2},
        {"apex on the right base end", 10, 10, 20, 10, 20, 2},
        {"apex on both base ends", 10, 10, 10, 10, 10, 2},
        {"apex off the right", 10, 10, 640, 20, 20, 0},
        {"base end off the left", -1, 10, 5, 20, 20, 0},
        {"base row off the bottom", 10, 480, 5, 20, 20, 0},
        {"apex row above the top", 10, 10, 5, -1, 20, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Frame frame;
        EXPECT_EQ(FillFlatTriangle(c.xa, c.y0, c.xc, c.yc, c.xb, kInk, frame.Pixels(), kFramePitch), c.result);
        EXPECT_TRUE(frame.Untouched());
    }
}

TEST(FillTriangle, RefusesOffScreenAndFlatRows) {
    // Three vertices on one row are refused here, although FillFlatTriangle accepts an apex on the
    // base row and fills the run.
    const int32_t triangles[][6] = {
        {10, 20, 50, 20, 30, 20},   // all three on one row
        {10, 20, 50, 480, 30, 40},  // a vertex below the frame
        {-1, 20, 50, 60, 30, 40},   // a vertex left of the frame
        {10, 20, 640, 60, 30, 40},
    };
    for (const auto& t : triangles) {
        Frame frame;
        EXPECT_EQ(FillTriangle(t[0], t[1], t[2], t[3], t[4], t[5], kInk, frame.Pixels(), kFramePitch), 0);
        EXPECT_TRUE(frame.Untouched());
    }
}

TEST(FillTriangle, FlatTopAndFlatBottomGoStraightToTheFlatFill) {
    struct Case {
        const char* what;
        int32_t v[6];
        // The two vertices that share a row become xa and xb, and the remaining one becomes the
        // apex.
        int32_t flat[5];  // xa, y0, xc, yc, xb
    };
    const Case cases[] = {
        {"middle on the top row", {10, 10, 30, 40, 30, 10}, {10, 10, 30, 40, 30}},
        {"middle on the bottom row", {10, 40, 20, 10, 30, 40}, {10, 40, 20, 10, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Frame frame;
        EXPECT_EQ(FillTriangle(c.v[0], c.v[1], c.v[2], c.v[3], c.v[4], c.v[5], kInk, frame.Pixels(), kFramePitch),
                  1);
        // The expected picture comes from FillFlatTriangle itself, so this test checks only how
        // the vertices are handed over; the pixel shapes are pinned down by the tests above.
        Frame expected;
        FillFlatTriangle(c.flat[0], c.flat[1], c.flat[2], c.flat[3], c.flat[4], kInk, expected.Pixels(),
                         kFramePitch);
        EXPECT_EQ(frame.Stored(), expected.Stored());
    }
}

TEST(FillTriangle, SplitsAtTheMiddleRow) {
    // The long edge (100, 100)-(50, 200) crosses row 150 at x 75.
    Frame frame;
    EXPECT_EQ(FillTriangle(100, 100, 200, 150, 50, 200, kInk, frame.Pixels(), kFramePitch), 1);
    Frame expected;
    // Both halves share the base on row 150 from x 200 to x 75, one with its apex at the top
    // vertex and the other at the bottom one.
    FillFlatTriangle(200, 150, 100, 100, 75, kInk, expected.Pixels(), kFramePitch);
    FillFlatTriangle(200, 150, 50, 200, 75, kInk, expected.Pixels(), kFramePitch);
    EXPECT_EQ(frame.Stored(), expected.Stored());

    // Vertex order does not matter for the shape.
    Frame rotated;
    // The long edge now joins the first two vertices instead of the first and third, so the split
    // must go by row and not by argument position.
    FillTriangle(50, 200, 100, 100, 200, 150, kInk, rotated.Pixels(), kFramePitch);
    EXPECT_EQ(rotated.Stored(), expected.Stored());
}

TEST(Primitives, ExtremeCoordinatesNeverWriteOutsideTheFrame) {
    // The values sit at the ends of int32_t, on and just past the screen edges, and inside. 479 is
    // a valid row and column, while 639 is valid only as a column, so the swapped pairs mix
    // accepted and refused ends.
    const int32_t values[] = {INT32_MIN, -1, 0, 320, 479, 639, 640, INT32_MAX};
    // One frame serves all 64 pairs, since only the guards are examined and leftover ink does no
    // harm.
    Frame frame;
    for (int32_t a : values) {
        for (int32_t b : values) {
            FillRect(a, b, b, a, kInk, frame.Pixels(), kFramePitch);
            DrawLine(a, b, b, a, kInk, frame.Pixels(), kFramePitch);
            DrawClippedLine(a, b, b, a, ScreenRect, kInk, frame.Pixels(), kFramePitch);
            DrawClippedLine(a, 0, b, 479, ScreenRect, kInk, frame.Pixels(), kFramePitch);
            // The fill runs from the bottom row up to an apex on row 0, so a step past the apex
            // would head for row -1.
            FillFlatTriangle(a, 479, b, 0, 639, kInk, frame.Pixels(), kFramePitch);
            FillTriangle(a, 0, b, 479, 639, 240, kInk, frame.Pixels(), kFramePitch);
        }
    }
    EXPECT_TRUE(frame.GuardsUntouched());
}

}  // namespace
