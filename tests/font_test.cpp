// The 8 x 16 bitmap font: loading the glyph table, drawing glyphs, texts and single
// rows, cutting text at the frame's edges, and the font file that ships with the game.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/cp1251.h"
#include "platform/platform.h"
#include "platform/platform_headless.h"
#include "render/error_box.h"
#include "render/font.h"
#include "render/frame_buffer.h"
#include "test_support.h"

namespace {

constexpr uint16_t kBackground = 0x1111;
constexpr uint16_t kRed = 0xF800;
constexpr uint16_t kBlue = 0x001F;
constexpr std::size_t kGuardPixels = 2048;

// A test font: glyph c has row r equal to Row(c, r) below, except for a few glyphs
// with shapes the tests rely on.
uint8_t TestGlyphRow(int c, int r) {
    if (c == 'A') return r == 0 ? 0x81 : 0x00;
    if (c == 'B') return 0xFF;                         // a solid 8 x 16 block
    if (c == 184) return static_cast<uint8_t>(0x18);   // a column pair, only in glyph 184
    if (c == 56) return static_cast<uint8_t>(0x42);    // glyph 56 ('8' = 184 - 128)
    if (c == 10) return r == 5 ? 0xF0 : 0x00;          // a control byte draws its own glyph
    if (c == 'R') return static_cast<uint8_t>(1 << (r % 8));  // every row different
    return 0;
}

std::string TestFontBytes(std::size_t length = 4096) {
    std::string bytes(4096, '\0');
    for (int c = 0; c < 256; ++c)
        for (int r = 0; r < 16; ++r) bytes[c * 16 + r] = static_cast<char>(TestGlyphRow(c, r));
    bytes.resize(length);
    return bytes;
}

// A 640 x 480 frame of 16-bit pixels with guards on both sides.
class Frame {
public:
    Frame() : pixels_(kGuardPixels + 640 * 480 + kGuardPixels, kBackground) {}
    uint16_t* Pixels() { return pixels_.data() + kGuardPixels; }
    uint16_t At(int x, int y) { return Pixels()[y * 640 + x]; }

    std::set<std::pair<int, int>> WithColour(uint16_t colour) {
        std::set<std::pair<int, int>> set;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                if (At(x, y) == colour) set.insert({x, y});
        return set;
    }
    int CountNot(uint16_t colour) {
        int n = 0;
        for (uint16_t p : pixels_) n += p != colour;
        return n;
    }
    bool GuardsUntouched() {
        for (std::size_t i = 0; i < kGuardPixels; ++i)
            if (pixels_[i] != kBackground || pixels_[kGuardPixels + 640 * 480 + i] != kBackground) return false;
        return true;
    }

private:
    std::vector<uint16_t> pixels_;
};

class FontTest : public ::testing::Test {
protected:
    void SetUp() override {
        headless::Reset();
        WriteFile("font_1.dat", TestFontBytes());
        font_ = std::make_unique<BitmapFont>("font_1.dat");
        ASSERT_EQ(font_->LoadFailedFlag, 0);
    }

    TempWorkDir dir_;
    std::unique_ptr<BitmapFont> font_;
    Frame frame_;
};

TEST_F(FontTest, GlyphRowBitsMapToColumns) {
    // 0x81: only the leftmost and the rightmost pixel; the six between keep their value.
    font_->DrawGlyph(100, 50, 'A', kRed, frame_.Pixels(), 640);
    EXPECT_EQ(frame_.WithColour(kRed), (std::set<std::pair<int, int>>{{100, 50}, {107, 50}}));
    EXPECT_EQ(frame_.CountNot(kBackground), 2);
}

TEST_F(FontTest, GlyphCoversItsCellOnly) {
    font_->DrawGlyph(8, 16, 'B', kRed, frame_.Pixels(), 640);
    const auto red = frame_.WithColour(kRed);
    ASSERT_EQ(red.size(), 8u * 16u);
    EXPECT_EQ(*red.begin(), std::make_pair(8, 16));
    EXPECT_EQ(*red.rbegin(), std::make_pair(15, 31));
}

TEST_F(FontTest, HighBytesSelectTheirOwnGlyph) {
    // Byte 184 (ё) must not turn into a negative index or glyph 56.
    const auto text = Cp1251(u8"ё");
    font_->DrawString(0, 0, text.data(), kRed, frame_.Pixels(), 640);
    EXPECT_EQ(frame_.At(3, 0), kRed);
    EXPECT_EQ(frame_.At(4, 15), kRed);
    EXPECT_EQ(frame_.At(1, 0), kBackground);
    EXPECT_EQ(frame_.CountNot(kBackground), 2 * 16);
}

TEST_F(FontTest, ControlBytesDrawTheirGlyphs) {
    font_->DrawString(0, 0, "\n", kRed, frame_.Pixels(), 640);
    EXPECT_EQ(frame_.WithColour(kRed), (std::set<std::pair<int, int>>{{0, 5}, {1, 5}, {2, 5}, {3, 5}}));
}

TEST_F(FontTest, TextAdvancesEightPixelsPerByte) {
    font_->DrawString(16, 32, "AAA", kRed, frame_.Pixels(), 640);
    EXPECT_EQ(frame_.WithColour(kRed), (std::set<std::pair<int, int>>{
                                           {16, 32}, {23, 32}, {24, 32}, {31, 32}, {32, 32}, {39, 32}}));
}

TEST_F(FontTest, EmptyTextDrawsNothing) {
    font_->DrawString(0, 0, "", kRed, frame_.Pixels(), 640);
    font_->DrawStringRow(0, 0, 3, "", kRed, frame_.Pixels(), 640);
    EXPECT_EQ(frame_.CountNot(kBackground), 0);
}

TEST_F(FontTest, SecondColourReplacesTheFirstOnInkOnly) {
    font_->DrawString(40, 40, "ARAB", kRed, frame_.Pixels(), 640);
    const auto ink = frame_.WithColour(kRed);
    font_->DrawString(40, 40, "ARAB", kBlue, frame_.Pixels(), 640);
    EXPECT_TRUE(frame_.WithColour(kRed).empty());
    EXPECT_EQ(frame_.WithColour(kBlue), ink);
    EXPECT_EQ(frame_.CountNot(kBackground), static_cast<int>(ink.size()));
}

TEST_F(FontTest, StringRowUsesOneGlyphRowOnOnePixelRow) {
    // Row 3 of 'R' is bit 3 (column 4), row 0 of 'A' is 0x81.
    font_->DrawStringRow(0, 200, 3, "RR", kRed, frame_.Pixels(), 640);
    EXPECT_EQ(frame_.WithColour(kRed), (std::set<std::pair<int, int>>{{4, 200}, {12, 200}}));
    font_->DrawGlyphRow(0, 300, 0, 'A', kBlue, frame_.Pixels(), 640);
    EXPECT_EQ(frame_.WithColour(kBlue), (std::set<std::pair<int, int>>{{0, 300}, {7, 300}}));
}

TEST_F(FontTest, RowsOutsideTheGlyphDrawNothing) {
    for (int row : {-1, 16, 1000}) font_->DrawGlyphRow(0, 0, row, 255, kRed, frame_.Pixels(), 640);
    EXPECT_EQ(frame_.CountNot(kBackground), 0);
}

TEST_F(FontTest, TextIsCutAtTheFrameEdges) {
    struct Case {
        const char* what;
        int x, y;
        const char* text;
        int ink;  // pixels left in the frame
    };
    // 'B' is a solid block of 8 x 16.
    const Case cases[] = {
        {"right edge", 636, 0, "B", 4 * 16},
        {"right edge, later bytes dropped", 632, 100, "BBBB", 8 * 16},
        {"bottom edge", 0, 470, "B", 8 * 10},
        {"left edge", -4, 0, "BB", 4 * 16 + 8 * 16},
        {"top edge", 0, -10, "B", 8 * 6},
        {"far off to the left", INT32_MIN, 0, "BBBB", 0},
        {"far off to the right", INT32_MAX, 0, "BBBB", 0},
        {"far below", 0, INT32_MAX, "BBBB", 0},
        {"far above", 0, INT32_MIN, "BBBB", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Frame frame;
        font_->DrawString(c.x, c.y, c.text, kRed, frame.Pixels(), 640);
        EXPECT_EQ(frame.CountNot(kBackground), c.ink);
        EXPECT_TRUE(frame.GuardsUntouched());
    }
    // Cut, not wrapped: nothing reappears at the start of the next row.
    Frame frame;
    font_->DrawString(636, 0, "B", kRed, frame.Pixels(), 640);
    for (int y = 0; y < 17; ++y) EXPECT_EQ(frame.At(0, y), kBackground);
    for (int row = 0; row < 16; ++row) font_->DrawStringRow(636, 479, row, "BB", kRed, frame.Pixels(), 640);
    EXPECT_TRUE(frame.GuardsUntouched());
}

TEST_F(FontTest, PitchIsInPixels) {
    std::vector<uint16_t> wide(1024 * 480, kBackground);
    font_->DrawGlyph(0, 2, 'A', kRed, wide.data(), 1024);
    EXPECT_EQ(wide[2 * 1024 + 0], kRed);
    EXPECT_EQ(wide[2 * 1024 + 7], kRed);
}

TEST(FontLoading, KeepsTheNameAndReadsAShortFileAsFarAsItGoes) {
    TempWorkDir dir;
    headless::Reset();
    WriteFile("short.dat", TestFontBytes('B' * 16 + 4));  // glyph 'B' cut after 4 rows
    BitmapFont font("short.dat");
    EXPECT_EQ(font.LoadFailedFlag, 0);
    EXPECT_STREQ(font.FileName, "short.dat");
    EXPECT_TRUE(headless::MessageBoxes().empty());
    EXPECT_EQ(font.GlyphTable['A' * 16], 0x81);
    for (int r = 0; r < 16; ++r) EXPECT_EQ(font.GlyphTable['B' * 16 + r], r < 4 ? 0xFF : 0x00) << r;
    EXPECT_EQ(font.GlyphTable[184 * 16], 0x00);
}

TEST(FontLoading, MissingFileShowsItsFullPath) {
    TempWorkDir dir;
    headless::Reset();
    SetErrorBoxHandler(platform::ShowMessageBox);  // as the shell does at start-up
    BitmapFont font("font_1.dat");
    EXPECT_EQ(font.LoadFailedFlag, 1);
    ASSERT_EQ(headless::MessageBoxes().size(), 1u);
    EXPECT_EQ(headless::MessageBoxes()[0].text, dir.Path() + "/font_1.dat");
    EXPECT_EQ(headless::MessageBoxes()[0].caption, "font file not found");
    // A failed font draws nothing rather than garbage.
    Frame frame;
    font.DrawString(0, 0, "AB", kRed, frame.Pixels(), 640);
    EXPECT_EQ(frame.CountNot(kBackground), 0);
}

TEST(FontLoading, LongNameIsCutToTheField) {
    TempWorkDir dir;
    headless::Reset();
    const std::string name(300, 'f');
    BitmapFont font(name.c_str());
    EXPECT_EQ(std::strlen(font.FileName), sizeof font.FileName - 1);
    EXPECT_EQ(font.LoadFailedFlag, 1);
}

// The font file that ships with the game.
class ShippedFont : public ::testing::Test {
protected:
    void SetUp() override {
        bytes_ = ReadFile(std::string(ZELVAR_SOURCE_DIR) + "/data/font_1.dat");
        ASSERT_EQ(bytes_.size(), 4096u);
    }
    std::string Glyph(int c) const { return bytes_.substr(c * 16, 16); }
    bool Blank(int c) const { return Glyph(c) == std::string(16, '\0'); }

    std::string bytes_;
};

TEST_F(ShippedFont, HasEveryCharacterTheGameWrites) {
    for (int c = 33; c <= 126; ++c) EXPECT_FALSE(Blank(c)) << c;
    for (int c = 192; c <= 255; ++c) EXPECT_FALSE(Blank(c)) << c;
    EXPECT_FALSE(Blank(168));  // Ё
    EXPECT_FALSE(Blank(184));  // ё
    EXPECT_TRUE(Blank(' '));
    for (int c = 0; c < 32; ++c) EXPECT_TRUE(Blank(c)) << c;
}

TEST_F(ShippedFont, CyrillicStandsAtItsWindows1251Places) {
    // Letters that look alike in both alphabets have the same shape; in another Cyrillic
    // layout these pairs would not match.
    const std::pair<const char8_t*, char> same[] = {
        {u8"А", 'A'}, {u8"С", 'C'}, {u8"Е", 'E'}, {u8"К", 'K'}, {u8"М", 'M'}, {u8"О", 'O'}, {u8"Т", 'T'},
        {u8"а", 'a'}, {u8"е", 'e'}, {u8"о", 'o'}, {u8"р", 'p'}, {u8"с", 'c'}, {u8"х", 'x'}, {u8"у", 'y'},
    };
    for (const auto& [cyrillic, latin] : same) {
        const int byte = 0xC0 + (((cyrillic[0] & 0x1F) << 6 | (cyrillic[1] & 0x3F)) - 0x410);
        EXPECT_EQ(Glyph(byte), Glyph(static_cast<unsigned char>(latin))) << latin;
    }
    EXPECT_NE(Glyph(0xA8), Glyph(0xC5)) << "Ё has its dots";
    EXPECT_NE(Glyph(0xB8), Glyph(0xE5)) << "ё has its dots";
}

TEST(ShippedFontFile, LoadsFromTheGameFolder) {
    const std::string game_dir = ZELVAR_GAME_DIR;
    const std::string previous = std::filesystem::current_path();
    std::filesystem::current_path(game_dir);
    headless::Reset();
    BitmapFont font("font_1.dat");
    std::filesystem::current_path(previous);
    EXPECT_EQ(font.LoadFailedFlag, 0);
    EXPECT_NE(font.GlyphTable['A' * 16 + 5], 0);
}

}  // namespace
