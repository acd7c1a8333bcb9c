#include <gtest/gtest.h>

#include <cstdio>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "render/frame_buffer.h"
#include "render/play_screen.h"
#include "render/primitives.h"
#include "render/wall_fill.h"
#include "sim/weapons.h"
#include "world/world.h"

namespace {

using Triangle = std::array<int32_t, 6>;  // x0, y0, x1, y1, x2, y2

struct Quad {
    int32_t x[4];  // screen corners A, B, C, D
    int32_t y[4];
};

Triangle VerticesOf(const WallTriangle& t) {
    return {t.V[0].X, t.V[0].Y, t.V[1].X, t.V[1].Y, t.V[2].X, t.V[2].Y};
}

std::string Describe(const Triangle& t) {
    char text[96];
    std::snprintf(text, sizeof text, "(%d,%d) (%d,%d) (%d,%d)", t[0], t[1], t[2], t[3], t[4], t[5]);
    return text;
}

// A screen quadrilateral and every record of the list built from it.
struct ListCase {
    const char* what;
    Quad quad;
    std::vector<Triangle> records;  // in list order
    std::vector<int32_t> ready;
};

void ExpectWallList(const ListCase& c) {
    BuildWallTrianglesFromScreen(c.quad.x, c.quad.y);
    ASSERT_EQ(LastWallTriangle + 1, static_cast<int32_t>(c.records.size())) << c.what;
    for (std::size_t k = 0; k < c.records.size(); ++k) {
        EXPECT_EQ(VerticesOf(WallTriangleList[k]), c.records[k])
            << c.what << ", record " << k << " is " << Describe(VerticesOf(WallTriangleList[k]));
        EXPECT_EQ(WallTriangleList[k].Ready, c.ready[k]) << c.what << ", record " << k;
    }
}

class WallFillTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetWorld();
        ResetWeapons();
        Doors[0].WallA = 51;  // as the window creation leaves it: no wall here is marked
        // Heading 0 with the player at (320, 240): world and screen coincide.
        PlacePlayer(320, 240, 0);
        frame_.assign(kVideoBufferBytes, 0);
        video_buffer = frame_.data();
    }
    void TearDown() override { video_buffer = nullptr; }

    void PlacePlayer(int32_t x, int32_t y, int32_t heading) {
        Actors[PlayerIndex].X = x;
        Actors[PlayerIndex].Y = y;
        Actors[PlayerIndex].Heading = heading;
    }
    uint16_t Pixel(int32_t x, int32_t y) const { return LoadPixel(frame_.data(), kFramePitch, x, y); }
    bool FrameIsBlank() const {
        for (int32_t y = 0; y < kScreenHeight; ++y)
            for (int32_t x = 0; x < kScreenWidth; ++x)
                if (Pixel(x, y) != 0) return false;
        return true;
    }
    static Quad ScreenCorners(const Wall& w) {
        Quad q{};
        WorldToScreen(w.Left, w.Top, &q.x[0], &q.y[0]);
        WorldToScreen(w.Right, w.Top, &q.x[1], &q.y[1]);
        WorldToScreen(w.Right, w.Bottom, &q.x[2], &q.y[2]);
        WorldToScreen(w.Left, w.Bottom, &q.x[3], &q.y[3]);
        return q;
    }

    std::vector<uint8_t> frame_;
};

TEST_F(WallFillTest, WallOnTheScreenIsFilledAsItsTwoTriangles) {
    struct Case {
        int32_t px, py, heading;
        Wall wall;
    };
    const Case cases[] = {
        {320, 240, 0, {100, 50, 300, 200}},
        {1000, 1000, 30, {900, 950, 1100, 1050}},
        {1000, 1000, 200, {850, 880, 1050, 1010}},
        {320, 240, 0, {0, 0, 639, 479}},  // corners on the border count as on the screen
    };
    for (const Case& c : cases) {
        frame_.assign(frame_.size(), 0);
        PlacePlayer(c.px, c.py, c.heading);
        Walls[3] = c.wall;
        DrawWall(3);
        EXPECT_EQ(LastWallTriangle, 1);
        EXPECT_EQ(WallTriangleList[0].Ready, 1);
        EXPECT_EQ(WallTriangleList[1].Ready, 1);

        const Quad q = ScreenCorners(c.wall);
        std::vector<uint8_t> expected(frame_.size(), 0);
        FillTriangle(q.x[0], q.y[0], q.x[1], q.y[1], q.x[3], q.y[3], WallColour, expected.data(), kFramePitch);
        FillTriangle(q.x[1], q.y[1], q.x[2], q.y[2], q.x[3], q.y[3], WallColour, expected.data(), kFramePitch);
        EXPECT_TRUE(frame_ == expected) << "heading " << c.heading;
        EXPECT_EQ(PenColour, WallColour);
    }
}

TEST_F(WallFillTest, WallOffTheScreenDrawsNothing) {
    const Wall walls[] = {
        {700, 100, 800, 200},     // right of the screen
        {-500, -400, -10, -1},    // above and left
        {100, 500, 2000, 2000},   // below
    };
    for (const Wall& w : walls) {
        Walls[0] = w;
        DrawWall(0);
        EXPECT_EQ(LastWallTriangle, 1);
        EXPECT_EQ(WallTriangleList[0].Ready, 0);
        EXPECT_EQ(WallTriangleList[1].Ready, 0);
        EXPECT_TRUE(FrameIsBlank()) << w.Left << "," << w.Top;
    }
}

// Each fixture is a screen quadrilateral A, B, C, D whose triangle (A, B, D) shows
// one configuration of the case table; the expected list holds every record.
TEST_F(WallFillTest, CaseTableCutsTrianglesToTheScreen) {
    const ListCase cases[] = {
        {"A: V0 inside, V1 and V2 beyond the left border",
         {{100, -100, -300, -100}, {240, 380, 240, 100}},
         {{100, 240, 0, 310, 0, 170}, {-100, 380, -300, 240, -100, 100}},
         {1, 0}},
        {"A: V0 on the border, its edges meet the side at the vertex itself",
         {{0, 200, 400, -200}, {100, 240, 440, 440}},
         {{0, 100, 200, 240, 0, 340}, {200, 240, 400, 440, 0, 440}, {200, 240, 0, 440, 0, 340}},
         {1, 1, 1}},
        {"B: V2 beyond the bottom",
         {{100, 300, 400, 200}, {100, 100, 858, 858}},
         {{100, 100, 300, 100, 250, 479}, {300, 100, 350, 479, 250, 479}, {100, 100, 250, 479, 150, 479}},
         {1, 1, 1}},
        {"B: V0 beyond the top",
         {{200, 400, 200, 100}, {-200, 200, 300, 200}},
         {{150, 0, 400, 200, 100, 200}, {400, 200, 200, 300, 100, 200}, {300, 0, 400, 200, 150, 0}},
         {1, 1, 1}},
        {"B: V1 beyond the right border",
         {{100, 1178, 1178, 100}, {100, 200, 400, 300}},
         {{100, 100, 639, 250, 100, 300}, {639, 250, 639, 350, 100, 300}, {100, 100, 639, 150, 639, 250}},
         {1, 1, 1}},
        {"C: the top-left corner's tip; F: the fan of the rest of the box",
         {{-100, 300, 300, -100}, {-100, -100, 300, 300}},
         {{0, 0, 0, 200, 200, 0},
          {300, 0, 300, 300, 200, 0},
          {0, 200, 300, 300, 0, 300},
          {200, 0, 300, 300, 0, 200}},
         {1, 1, 1, 1}},
        {"D: V0 inside, the top-right corner inside",
         {{500, 500, 800, 800}, {100, -100, -100, 100}},
         {{500, 100, 500, 0, 639, 100}, {500, -100, 800, -100, 800, 100}, {639, 100, 500, 0, 639, 0}},
         {1, 0, 1}},
        {"E: V2 beyond the top-right corner",
         {{578, 500, 622, 700}, {300, 100, -300, -100}},
         {{578, 300, 500, 100, 600, 0},
          {500, 100, 531, 0, 600, 0},
          {639, 0, 639, 100, 600, 0},
          {578, 300, 600, 0, 639, 100}},
         {1, 1, 1, 1}},
        {"F: V0 inside, the opposite edge cuts the top-right corner off; C for the other half",
         {{500, 400, 700, 800}, {200, -200, -200, 200}},
         {{500, 200, 639, 39, 639, 200},
          {600, 0, 639, 0, 639, 39},
          {500, 200, 450, 0, 600, 0},
          {500, 200, 600, 0, 639, 39}},
         {1, 1, 1, 1}},
        {"G: a band across the top-right corner",
         {{500, 800, 1000, 700}, {-200, 400, 1200, 600}},
         {{600, 0, 550, 0, 639, 356}, {800, 400, 1000, 1200, 700, 600}, {639, 78, 600, 0, 639, 356}},
         {1, 0, 1}},
    };
    for (const ListCase& c : cases) ExpectWallList(c);
}

// Seeds that poke out of the screen in a way no row of the table lists keep Ready 0;
// their on-screen part is cut out of them and filled as a fan of pieces appended after
// the table's. The table's own records are left as the rows made them.
TEST_F(WallFillTest, ConfigurationsTheTableMissesAreFilledFromTheClippedPolygon) {
    const ListCase cases[] = {
        {"a long wall right across the view, both ends beyond opposite sides",
         {{-500, 1100, 1100, -500}, {200, 200, 260, 260}},
         {{-500, 200, 1100, 200, -500, 260},
          {1100, 200, 1100, 260, -500, 260},
          {0, 200, 639, 200, 639, 217},
          {0, 200, 639, 217, 0, 241},
          {639, 260, 0, 260, 0, 241},
          {639, 260, 0, 241, 639, 217}},
         {0, 0, 1, 1, 1, 1}},
        {"V0 on the top border, the top-right corner inside, no edge meeting both its sides",
         {{403, 1747, 1752, 408}, {0, -118, -69, 49}},  // wall 5 of level 1 from (1496, 2182) at heading 5
         {{403, 0, 1747, -118, 408, 49},
          {639, 20, 639, 29, 408, 49},  // group B cut the other seed
          {403, 0, 639, 0, 639, 20},
          {403, 0, 639, 20, 408, 49}},
         {0, 1, 1, 1}},
        {"one vertex inside, its edges leaving through the left and the right side: two corners inside, "
         "no edge meeting both sides of either",
         {{320, 2000, 260, -1400}, {100, 900, 1700, 900}},
         {{320, 100, 2000, 900, -1400, 900},
          {2000, 900, 260, 1700, -1400, 900},
          {320, 100, 639, 252, 639, 479},
          {320, 100, 639, 479, 0, 479},
          {320, 100, 0, 479, 0, 249}},
         {0, 0, 1, 1, 1}},
        {"a wall with Left > Right: a corner inside a triangle of the opposite winding",
         {{400, -100, -100, 400}, {-100, -100, 300, 300}},
         {{400, 0, 25, 0, 400, 300},  // group A cut the first seed
          {-100, -100, -100, 300, 400, 300},
          {0, 300, 400, 300, 25, 0},
          {0, 300, 25, 0, 0, 0}},
         {1, 0, 1, 1}},
        {"all four screen corners inside one triangle",
         {{-1000, 3000, 3000, -1000}, {-1000, -1000, 3000, 3000}},
         {{-1000, -1000, 3000, -1000, -1000, 3000},
          {3000, -1000, 3000, 3000, -1000, 3000},
          {0, 479, 0, 0, 639, 0},
          {0, 479, 639, 0, 639, 479}},
         {0, 0, 1, 1}},
    };
    for (const ListCase& c : cases) ExpectWallList(c);

    // A wall right around the player covers the whole frame.
    Walls[0] = {-1000, -1000, 3000, 3000};
    DrawWall(0);
    EXPECT_EQ(WallTriangleList[0].CornerMask, 15);
    for (int32_t y = 0; y < kScreenHeight; ++y)
        for (int32_t x = 0; x < kScreenWidth; ++x) ASSERT_EQ(Pixel(x, y), WallColour) << x << "," << y;
}

// A wall corner that lands exactly on a screen corner: a row of the table matches
// there but cuts the triangle down to pieces of no area. The on-screen part must still
// be filled, and a triangle whose pieces have area must keep them unchanged.
TEST_F(WallFillTest, WallCornerOnAScreenCornerIsStillFilled) {
    struct Case {
        int32_t heading;
        Wall wall;
    };
    const Case cases[] = {
        {108, {1174, 1613, 2810, 1730}},  // about 8,000 pixels were left black
        {271, {-1231, 1185, 1745, 3179}},  // about 77,000
    };
    for (const Case& c : cases) {
        frame_.assign(frame_.size(), 0);
        PlacePlayer(1500, 1500, c.heading);
        Walls[3] = c.wall;
        DrawWall(3);
        const Quad q = ScreenCorners(c.wall);
        int32_t unfilled = 0;
        std::string first;
        for (int32_t y = 0; y < kScreenHeight; ++y)
            for (int32_t x = 0; x < kScreenWidth; ++x) {
                double inside = 1e9;  // smallest distance inside an edge of the box
                for (int e = 0; e < 4; ++e) {
                    const double ax = q.x[e], ay = q.y[e];
                    const double bx = q.x[(e + 1) % 4], by = q.y[(e + 1) % 4];
                    const double len = std::hypot(bx - ax, by - ay);
                    inside = std::min(inside, ((bx - ax) * (y - ay) - (by - ay) * (x - ax)) / len);
                }
                if (inside <= 1.5 || Pixel(x, y) != 0) continue;
                if (unfilled++ == 0) first = std::to_string(x) + "," + std::to_string(y);
            }
        EXPECT_EQ(unfilled, 0) << "heading " << c.heading << ", first at " << first;
    }

    // The second wall's list: group G cuts the first seed to flat pieces, which stay;
    // the fan of its on-screen part follows them, then the other seed's fan.
    ExpectWallList({"a wall corner on the bottom-right corner, heading 271",
                    {{587, 639, -1354, -1406}, {-2496, 479, 514, -2461}},
                    {{639, 479, 639, 479, 639, 479},
                     {639, 479, -1354, 514, -1406, -2461},
                     {639, 479, 639, 479, 306, 0},
                     {639, 479, 639, 479, 639, 479},
                     {631, 0, 639, 479, 306, 0},
                     {639, 479, 0, 479, 0, 0},
                     {639, 479, 0, 0, 306, 0}},
                    {1, 0, 1, 1, 1, 1, 1}});
}

TEST_F(WallFillTest, ClassificationOfASeedTriangle) {
    // The F fixture's triangle (A, B, D): V0 strictly inside, no corner inside, the
    // crossings of each edge stored under their side, the rest NoCrossing.
    const Quad q{{500, 400, 700, 800}, {200, -200, -200, 200}};
    BuildWallTrianglesFromScreen(q.x, q.y);
    const WallTriangle& t = WallTriangleList[0];
    EXPECT_EQ(t.V[0].Inside, 1);
    EXPECT_EQ(t.V[1].Inside, 0);
    EXPECT_EQ(t.V[2].Inside, 0);
    EXPECT_EQ(t.CornerMask, 0);
    EXPECT_EQ(t.V[0].CrossMask, kSideTopBit);
    EXPECT_EQ(t.V[1].CrossMask, kSideTopBit | kSideRightBit);
    EXPECT_EQ(t.V[2].CrossMask, kSideRightBit);
    EXPECT_EQ(t.Crossings[0][kSideTop].X, 450);
    EXPECT_EQ(t.Crossings[2][kSideRight].Y, 200);
    EXPECT_EQ(t.Crossings[0][kSideLeft].X, kNoCrossing);
    EXPECT_EQ(t.Crossings[1][kSideBottom].Y, kNoCrossing);
    // The other triangle holds the top-right corner (the last bit in mask order).
    EXPECT_EQ(WallTriangleList[1].CornerMask, kCornerTopRightBit);

    // A vertex on the border is on the screen but not inside it.
    const Quad border{{0, 639, 639, 0}, {0, 0, 479, 479}};
    BuildWallTrianglesFromScreen(border.x, border.y);
    EXPECT_EQ(WallTriangleList[0].V[0].Inside, 0);
    EXPECT_EQ(WallTriangleList[0].Ready, 1);
}

TEST_F(WallFillTest, PiecesNeverPaintOutsideTheWall) {
    // Turning the view around a wall that pokes out of the screen walks it through
    // many configurations; whatever is filled must lie on the wall.
    const Wall walls[] = {
        {1150, 700, 1700, 1100},
        {400, 500, 1100, 800},
        {600, 1100, 1400, 1500},
        {1250, 1250, 1700, 1700},
    };
    for (const Wall& w : walls) {
        for (int32_t heading = 0; heading < 360; heading += 13) {
            frame_.assign(frame_.size(), 0);
            PlacePlayer(1000, 1000, heading);
            Walls[2] = w;
            DrawWall(2);
            const Quad q = ScreenCorners(w);
            for (int32_t y = 0; y < kScreenHeight; ++y)
                for (int32_t x = 0; x < kScreenWidth; ++x) {
                    if (Pixel(x, y) == 0) continue;
                    double outside = 0.0;  // largest distance beyond an edge of the box
                    for (int e = 0; e < 4; ++e) {
                        const double ax = q.x[e], ay = q.y[e];
                        const double bx = q.x[(e + 1) % 4], by = q.y[(e + 1) % 4];
                        const double len = std::hypot(bx - ax, by - ay);
                        const double inner = ((bx - ax) * (y - ay) - (by - ay) * (x - ax)) / len;
                        if (-inner > outside) outside = -inner;
                    }
                    ASSERT_LE(outside, 2.0) << "wall " << w.Left << "," << w.Top << " heading " << heading
                                            << " pixel " << x << "," << y;
                }
        }
    }
}

TEST_F(WallFillTest, MarkedWallAndOverlapOrder) {
    // Wall 1 and wall 2 overlap around (250, 250); the later one lies on top.
    Walls[1] = {100, 100, 300, 300};
    Walls[2] = {200, 200, 400, 400};
    struct Case {
        int32_t marked;
        int32_t door_count;
        uint16_t first, overlap, second;
    };
    const Case cases[] = {
        {1, 1, MarkColour, WallColour, WallColour},
        {2, 1, WallColour, MarkColour, MarkColour},
        {2, 0, WallColour, MarkColour, MarkColour},  // no doors: door 0's record still marks
        {51, 1, WallColour, WallColour, WallColour},
    };
    for (const Case& c : cases) {
        frame_.assign(frame_.size(), 0);
        Doors[0].WallA = c.marked;
        DoorCount = c.door_count;
        DrawWall(1);
        DrawWall(2);
        EXPECT_EQ(Pixel(150, 150), c.first) << "marked " << c.marked;
        EXPECT_EQ(Pixel(250, 250), c.overlap) << "marked " << c.marked;
        EXPECT_EQ(Pixel(350, 350), c.second) << "marked " << c.marked;
    }

    // The same through the play screen: walls in index order.
    frame_.assign(frame_.size(), 0);
    Doors[0].WallA = 1;
    LastWall = 2;
    LastActor = -1;
    PlacePlayer(1320, 1240, 0);  // the reference lines fall off the screen
    for (int i = 1; i <= 2; ++i) {
        Walls[i].Left += 1000;
        Walls[i].Right += 1000;
        Walls[i].Top += 1000;
        Walls[i].Bottom += 1000;
    }
    Walls[0] = {5000, 5000, 5001, 5001};
    DrawPlayScreen();
    EXPECT_EQ(Pixel(150, 150), MarkColour);
    EXPECT_EQ(Pixel(250, 250), WallColour);
    EXPECT_EQ(Pixel(350, 350), WallColour);
}

TEST_F(WallFillTest, EdgeSideWrapsInsteadOfOverflowing) {
    EXPECT_EQ(EdgeSide(0, 0, 10, 0, 5, 3), 30);   // below a rightward edge: inner side
    EXPECT_EQ(EdgeSide(0, 0, 10, 0, 5, -3), -30);
    EXPECT_EQ(EdgeSide(0, 0, 10, 0, 20, 0), 0);   // on the edge's line
    // 65536 * 65536 wraps to 0 in 32 bits.
    EXPECT_EQ(EdgeSide(0, 0, 65536, 0, 0, 65536), 0);
    const int32_t far[] = {INT32_MIN, -1, 0, 1, INT32_MAX};
    for (int32_t a : far)
        for (int32_t b : far) (void)EdgeSide(a, b, b, a, a, a);
}

}  // namespace
