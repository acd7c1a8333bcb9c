/*
 * Draws characters, projectiles, the checkpoint outline and the status text into a frame held in
 * memory and checks the pixels that come out. The fixture points the global video_buffer at its
 * own zeroed frame and GameFont at a specially made font, so a test sets the world's globals,
 * calls a draw function and reads the frame back. Text is checked in two ways: ReadText decodes
 * characters from the pixels, and Count compared with InkOf shows that nothing else was drawn in
 * that colour. A test with several cases clears the frame before each, or pixels of the case
 * before would be counted again.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "base/cp1251.h"
#include "render/characters.h"
#include "render/font.h"
#include "render/frame_buffer.h"
#include "render/play_screen.h"
#include "sim/weapons.h"
#include "test_support.h"
#include "world/world.h"

namespace {

// Glyph c carries its own code in row 0 and is solid in rows 1..15, so a drawn text
// can be read back from the frame and its cell edges are easy to see.
std::string CodedFont() {
    // 256 glyphs of 16 one-byte rows fill the 4096 bytes, so glyph 'A' (65) starts at byte 1040.
    std::string bytes(4096, '\0');
    for (int c = 0; c < 256; ++c) {
        bytes[static_cast<std::size_t>(c) * 16] = static_cast<char>(c);
        for (int r = 1; r < 16; ++r) bytes[static_cast<std::size_t>(c) * 16 + r] = static_cast<char>(0xFF);
    }
    return bytes;
}

class CharactersTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetWorld();
        ResetWeapons();
        WriteFile(dir_.Path() + "/font_1.dat", CodedFont());
        // The bare name is looked up in the working directory, so the font has to be written there
        // before this line.
        font_ = new BitmapFont("font_1.dat");
        ASSERT_EQ(font_->LoadFailedFlag, 0);
        GameFont = font_;
        // The player at index 0, at (320, 240) facing up: world and screen coincide.
        PlayerIndex = 0;
        // These globals hold the highest index in use, not a count: 0 leaves the player alone, -1
        // means there are no walls.
        LastActor = 0;
        LastWall = -1;
        // A wall named by a door is drawn as a marked one. Index 51 keeps the mark away from walls
        // 0 and 1, which the tests use.
        Doors[0].WallA = 51;
        SetCharacter(0, 320, 240, 0, kSidePlayer);
        frame_.assign(kFrameBytes, 0);
        video_buffer = frame_.data();
    }
    void TearDown() override {
        // The globals are cleared before the font is freed and the frame goes away with the
        // fixture, so neither is left pointing at dead memory.
        video_buffer = nullptr;
        GameFont = nullptr;
        delete font_;
    }

    // Gives actor j 100 hit points, which is too many for a label, so no text disturbs the outline
    // tests. The look line points down by half the radius: radius 20 gives (0, 10).
    static void SetCharacter(int32_t j, int32_t x, int32_t y, int32_t radius, int32_t side) {
        Actor& a = Actors[j];
        a.X = x;
        a.Y = y;
        SetActorSize(a, radius);
        a.Side = side;
        a.Hp = 100;
        a.LookX = 0;
        a.LookY = radius / 2;
    }
    uint16_t Pixel(int32_t x, int32_t y) const { return LoadPixel(frame_.data(), kFramePitch, x, y); }
    int32_t Count(uint16_t colour) const {
        int32_t n = 0;
        for (int32_t y = 0; y < kScreenHeight; ++y)
            for (int32_t x = 0; x < kScreenWidth; ++x) n += Pixel(x, y) == colour;
        return n;
    }
    // Reads n cells of text back from row 0 of the glyphs drawn at (x, y).
    std::string ReadText(int32_t x, int32_t y, int n, uint16_t colour = TextColour) const {
        std::string text;
        for (int i = 0; i < n; ++i) {
            int bits = 0;
            for (int k = 0; k < 8; ++k) {
                // The leftmost pixel of a cell is the high bit of the row byte. Columns beyond the
                // right edge read as 0 instead of running into the next row.
                const int32_t px = x + 8 * i + k;
                if (px < kScreenWidth && Pixel(px, y) == colour) bits |= 0x80 >> k;
            }
            text.push_back(static_cast<char>(bits));
        }
        return text;
    }
    // Number of pixels a text covers when drawn whole: the set bits of each code in row 0 plus 15
    // solid rows of 8. '9' is 0x39 with 4 bits, so it gives 124. The cast to uint8_t keeps codes
    // above 127 from being sign-extended, which would add 24 false bits.
    static int32_t InkOf(const std::string& text) {
        int32_t ink = 0;
        for (char c : text) ink += std::popcount(static_cast<unsigned>(static_cast<uint8_t>(c))) + 15 * 8;
        return ink;
    }

    TempWorkDir dir_;
    // Owned by the fixture. GameFont is a second pointer to it, so a test may clear GameFont and
    // TearDown still frees the font.
    BitmapFont* font_ = nullptr;
    std::vector<uint8_t> frame_;
};

// A side without a colour of its own is drawn with whatever pen was used last, so the expected
// colours depend on the drawing order: walls first, then characters by index.
TEST_F(CharactersTest, OutlineColourBySideAndInheritedPen) {
    struct Case {
        const char* what;
        int32_t sides[3];  // the player (index 0), then characters 1 and 2
        bool walls;        // an unmarked wall on the screen, then a marked one off it
        uint16_t colours[3];
    };
    const Case cases[] = {
        {"own colours, then the one before", {8, 1, 0}, false, {SideEightColour, SideOneColour, SideOneColour}},
        {"first of the frame takes the frame's pen", {0, 8, 5}, false, {MarkColour, SideEightColour, SideEightColour}},
        {"first takes the last wall piece filled", {0, 1, -3}, true, {WallColour, SideOneColour, SideOneColour}},
        {"every one inherits", {2, 0, 0}, true, {WallColour, WallColour, WallColour}},
    };
    const int32_t centres[3][2] = {{320, 240}, {100, 100}, {500, 100}};
    for (const Case& c : cases) {
        // Assigning the same size reuses the vector's storage, so video_buffer stays valid.
        frame_.assign(frame_.size(), 0);
        LastActor = 2;
        for (int j = 0; j < 3; ++j) SetCharacter(j, centres[j][0], centres[j][1], 20, c.sides[j]);
        LastWall = c.walls ? 1 : -1;
        Walls[0] = {100, 300, 200, 400};
        Walls[1] = {1000, 1000, 1100, 1100};
        // Wall 1 is marked but lies off the screen, so it must not change the pen: the first
        // character still inherits WallColour from wall 0.
        Doors[0].WallA = 1;
        DrawPlayScreen();
        for (int j = 0; j < 3; ++j) {
            const int32_t x = centres[j][0];
            const int32_t y = centres[j][1];
            EXPECT_EQ(Pixel(x, y - 20), c.colours[j]) << c.what << ": top of character " << j;
            EXPECT_EQ(Pixel(x + 20, y), c.colours[j]) << c.what << ": right of character " << j;
            // For radius 20 the diagonal vertices lie 14 units out on both axes, that is 20 * 7 /
            // 10.
            EXPECT_EQ(Pixel(x + 14, y + 14), c.colours[j]) << c.what << ": diagonal of character " << j;
        }
    }
}

TEST_F(CharactersTest, LookLineAndRayOnlyDuringTheShotsTick) {
    LastActor = 2;
    SetCharacter(1, 100, 100, 20, 1);
    // The look line ends at x 130, beyond the right vertex at 120, so the pixel at 125 can belong
    // only to the line and not to the outline.
    Actors[1].LookX = 30;
    Actors[1].LookY = 0;
    Actors[1].MuzzleFlash = 1;
    Actors[1].RayEndX = 100;
    Actors[1].RayEndY = 300;
    SetCharacter(2, 400, 100, 20, 1);
    Actors[2].MuzzleFlash = 0;  // its last ray stays invisible
    Actors[2].RayEndX = 400;
    Actors[2].RayEndY = 300;
    DrawPlayScreen();
    EXPECT_EQ(Pixel(125, 100), LookColour);
    EXPECT_EQ(Pixel(100, 200), RayColour);
    // The ray's end point itself is drawn too.
    EXPECT_EQ(Pixel(100, 300), RayColour);
    EXPECT_EQ(Pixel(400, 200), 0);
    EXPECT_EQ(Pixel(400, 110), LookColour);  // the look line (0, 10)
}

// A label appears for fewer than 100 hit points, negative ones included, and only if the centre is
// more than 8 pixels from each screen edge: x 9 to 631 and y 9 to 471.
TEST_F(CharactersTest, HitPointLabels) {
    struct Case {
        int32_t hp;
        int32_t x, y;  // centre on the screen
        std::string label;
    };
    const Case cases[] = {
        {99, 100, 100, "99"},  {100, 100, 100, ""}, {12345, 100, 100, ""}, {0, 100, 100, "0"},
        {-5, 100, 100, "-5"},  {50, 8, 100, ""},    {50, 9, 100, "50"},    {50, 632, 100, ""},
        {50, 631, 100, "50"},  {50, 100, 8, ""},    {50, 100, 9, "50"},    {50, 100, 472, ""},
        {50, 100, 471, "50"},
    };
    for (const Case& c : cases) {
        frame_.assign(frame_.size(), 0);
        LastActor = 1;
        // Radius 0 shrinks the outline and the look line to the centre pixel. A two-character
        // label covers that pixel, so the exact count below also requires the text to be drawn
        // last.
        SetCharacter(1, c.x, c.y, 0, 1);
        Actors[1].Hp = c.hp;
        DrawCharacter(1);
        const int n = static_cast<int>(c.label.size());
        if (n > 0) {
            EXPECT_EQ(ReadText(c.x - 8, c.y - 8, n), c.label) << "hp " << c.hp << " at " << c.x << "," << c.y;
        }
        EXPECT_EQ(Count(TextColour), InkOf(c.label)) << "hp " << c.hp << " at " << c.x << "," << c.y;
    }
}

TEST_F(CharactersTest, LongLabelAtTheRightEdgeIsCutThere) {
    LastActor = 1;
    SetCharacter(1, 631, 200, 0, 1);
    Actors[1].Hp = INT32_MIN;  // "-2147483648" from x 623 would run 80 pixels past the edge
    DrawCharacter(1);
    // The two cells from x 623 end at 638, so they are the only ones that fit whole.
    EXPECT_EQ(ReadText(623, 192, 2), "-2");
    for (int32_t y = 0; y < kScreenHeight; ++y)
        for (int32_t x = 0; x < 600; ++x) ASSERT_NE(Pixel(x, y), TextColour) << x << "," << y;
}

// A projectile is a 3 by 3 square around its position and is left out altogether, not clipped,
// when part of it would leave the screen. At (638, 478) it reaches exactly column 639 and row 479;
// at x 639 it would need column 640.
TEST_F(CharactersTest, ProjectilesAsSquaresFullyOnTheScreen) {
    struct Case {
        int32_t x, y, life, last;
        bool drawn;
    };
    const Case cases[] = {
        {1, 1, 20, 0, true},      {638, 478, 5, 0, true},   {0, 100, 20, 0, false},
        {100, 479, 20, 0, false}, {639, 200, 20, 0, false}, {100, 0, 20, 0, false},
        {200, 200, 0, 0, false},  // hit this tick, not yet removed
        {200, 200, -1, 0, true},  // any Life but 0 is in flight
        {200, 200, 20, -1, false},
    };
    for (const Case& c : cases) {
        frame_.assign(frame_.size(), 0);
        Projectiles[0] = {};
        Projectiles[0].StartX = c.x;
        Projectiles[0].StartY = c.y;
        Projectiles[0].Life = c.life;
        LastProjectile = c.last;
        DrawProjectiles();
        EXPECT_EQ(Count(ProjectileColour), c.drawn ? 9 : 0) << c.x << "," << c.y << " life " << c.life;
        if (c.drawn) {
            for (int32_t dy = -1; dy <= 1; ++dy)
                for (int32_t dx = -1; dx <= 1; ++dx) EXPECT_EQ(Pixel(c.x + dx, c.y + dy), ProjectileColour);
        }
    }
}

TEST_F(CharactersTest, CheckpointOutlineFollowsTheSelectedBox) {
    Checkpoints[3] = {};
    Checkpoints[3].Left = 10;
    Checkpoints[3].Top = 10;
    Checkpoints[3].Right = 20;
    Checkpoints[3].Bottom = 20;
    Checkpoints[3].Active = 1;
    CurrentCheckpoint = 3;
    // Differs from the box stored in the checkpoint on purpose, to show that the outline is taken
    // from this copy.
    CurrentCheckpointRect = {100, 100, 200, 150};  // copied by an earlier selection
    DrawCheckpointOutline();
    // Both ends are included, so the sides are 101 and 51 pixels long; the four corners are
    // shared, which leaves 300.
    EXPECT_EQ(Count(CheckpointColour), 2 * 101 + 2 * 51 - 4);
    for (int32_t x = 100; x <= 200; ++x) {
        EXPECT_EQ(Pixel(x, 100), CheckpointColour);
        EXPECT_EQ(Pixel(x, 150), CheckpointColour);
    }
    for (int32_t y = 100; y <= 150; ++y) {
        EXPECT_EQ(Pixel(100, y), CheckpointColour);
        EXPECT_EQ(Pixel(200, y), CheckpointColour);
    }

    // The rectangle is still filled in, yet nothing may be drawn: first because checkpoint 3 is
    // inactive, then because the current index names no checkpoint to show although 3 is active
    // again.
    for (int32_t current : {3, 110, -1, INT32_MIN}) {
        frame_.assign(frame_.size(), 0);
        Checkpoints[3].Active = current == 3 ? 0 : 1;
        CurrentCheckpoint = current;
        DrawCheckpointOutline();
        EXPECT_EQ(Count(CheckpointColour), 0) << "checkpoint " << current;
    }
}

// Each check looks at a pixel where two layers overlap, or at one beside it, so a change in the
// drawing order shows up as a wrong colour.
TEST_F(CharactersTest, PlayScreenLayersWallsCharactersProjectilesCheckpoint) {
    LastWall = 0;
    Walls[0] = {50, 50, 600, 450};
    LastActor = 2;
    SetCharacter(1, 300, 200, 20, 1);
    SetCharacter(2, 400, 220, 20, 1);
    LastProjectile = 1;
    Projectiles[0] = {};
    Projectiles[0].StartX = 400;  // on character 2's top vertex
    Projectiles[0].StartY = 200;
    Projectiles[0].Life = 3;
    Projectiles[1] = Projectiles[0];
    Projectiles[1].StartX = 450;  // on the checkpoint's left edge
    Projectiles[1].StartY = 320;
    Checkpoints[1].Active = 1;
    SelectCheckpoint(1);
    // Must follow SelectCheckpoint, which fills this rectangle from the checkpoint's own box.
    CurrentCheckpointRect = {450, 300, 500, 350};
    DrawPlayScreen();
    EXPECT_EQ(Pixel(100, 100), WallColour);
    EXPECT_EQ(Pixel(300, 180), SideOneColour);
    EXPECT_EQ(Pixel(400, 200), ProjectileColour);
    // The projectile covers columns 449 to 451. The outline takes column 450, and 449 keeps the
    // projectile's colour.
    EXPECT_EQ(Pixel(449, 320), ProjectileColour);
    EXPECT_EQ(Pixel(450, 320), CheckpointColour);
}

TEST_F(CharactersTest, StatusLines) {
    // One byte per character in code page 1251, so the 11 characters take 11 glyph cells.
    static constexpr auto kMessage = Cp1251(u8"Найди выход");
    struct Case {
        int32_t hp;
        const char* message;
        std::string hp_line;  // empty: neither line is drawn
    };
    const Case cases[] = {
        {42, kMessage.data(), "hp=42"},
        {7, "", "hp=7"},
        {0, kMessage.data(), ""},
        {-3, kMessage.data(), ""},
    };
    for (const Case& c : cases) {
        frame_.assign(frame_.size(), 0);
        Actors[0].Hp = c.hp;
        std::memset(MessageLine, 0, sizeof MessageLine);
        std::strcpy(MessageLine, c.message);
        DrawStatusLines();
        // Both lines depend on the player's hit points being above 0, so at 0 or below the message
        // is expected to be missing as well.
        const std::string message = c.hp_line.empty() ? "" : c.message;
        if (!c.hp_line.empty()) {
            EXPECT_EQ(ReadText(1, 1, static_cast<int>(c.hp_line.size()), 0xFFFF), c.hp_line);
            EXPECT_EQ(ReadText(1, 20, static_cast<int>(message.size()), 0xFFFF), message);
        }
        EXPECT_EQ(Count(0xFFFF), InkOf(c.hp_line) + InkOf(message)) << "hp " << c.hp;
    }

    // Without a font no text is drawn.
    frame_.assign(frame_.size(), 0);
    Actors[0].Hp = 42;
    GameFont = nullptr;
    DrawStatusLines();
    EXPECT_EQ(Count(0xFFFF), 0);
}

TEST_F(CharactersTest, LongMessageLineIsCutAtTheFramesEdge) {
    Actors[0].Hp = 1;
    std::memset(MessageLine, 0, sizeof MessageLine);
    // The zeros set just before leave a terminator after the longest allowed text.
    std::memset(MessageLine, 'A', kMessageLineMaxLength);
    DrawStatusLines();
    // 79 whole cells from x 1, then seven columns of the 80th; nothing wraps onto the
    // rows below or to the left edge.
    EXPECT_EQ(ReadText(1, 20, 79, 0xFFFF), std::string(79, 'A'));
    // Row 20 holds the character codes, so the solid rows start at 21. Column 0 lies left of the
    // text and would be lit if a row ran over the right edge.
    for (int32_t y = 21; y <= 35; ++y) {
        EXPECT_EQ(Pixel(0, y), 0) << y;
        for (int32_t x = 1; x < kScreenWidth; ++x) ASSERT_EQ(Pixel(x, y), 0xFFFF) << x << "," << y;
    }
    for (int32_t y = 36; y < kScreenHeight; ++y)
        for (int32_t x = 0; x < kScreenWidth; ++x) ASSERT_EQ(Pixel(x, y), 0) << x << "," << y;

    // A line that lost its terminator is still read only within its table.
    std::memset(MessageLine, 'B', sizeof MessageLine);
    // The message table now holds no zero byte at all, so the drawing has to stop by the table's
    // size.
    frame_.assign(frame_.size(), 0);
    DrawStatusLines();
    EXPECT_EQ(ReadText(1, 20, 79, 0xFFFF), std::string(79, 'B'));
}

}  // namespace
