// Full-screen pictures: reading "scrNNN.bmp" into the picture buffer, the F2 re-show,
// the upright display, and the picture maker tool.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <sys/wait.h>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "render/frame_buffer.h"
#include "game/screens.h"
#include "test_support.h"
#include "world/game_state.h"
#include "world/picture.h"

namespace {

// The order of the bytes of a pixel in the file: blue first, red last.
struct Bgr {
    uint8_t b, g, r;
};

constexpr Bgr kRed{0x00, 0x00, 0xFF};
constexpr Bgr kBlue{0xFF, 0x00, 0x00};
constexpr Bgr kGreen{0x00, 0xFF, 0x00};
// Red fills the top 5 bits, green the middle 6 and blue the low 5, so full red is 31 << 11 =
// 0xF800.
constexpr uint16_t kRed565 = 0xF800;
constexpr uint16_t kBlue565 = 0x001F;
constexpr uint16_t kGreen565 = 0x07E0;

// A bitmap file whose stored pixel i (bottom row first) is colour(i). The headers are
// filled with junk: the game never looks at them.
std::string BitmapBytes(const std::function<Bgr(int)>& colour) {
    std::string bytes(54, '\x7F');
    bytes.reserve(54 + 640 * 480 * 3);
    // Rows need no padding: 640 * 3 = 1920 bytes is already a multiple of 4, so pixel i starts at
    // byte 54 + 3 * i.
    for (int i = 0; i < 640 * 480; ++i) {
        const Bgr c = colour(i);
        bytes.push_back(static_cast<char>(c.b));
        bytes.push_back(static_cast<char>(c.g));
        bytes.push_back(static_cast<char>(c.r));
    }
    return bytes;
}

std::string Plain(Bgr c) {
    return BitmapBytes([c](int) { return c; });
}

bool BufferIsAll(uint16_t value) {
    for (uint16_t p : PictureBuffer)
        if (p != value) return false;
    return true;
}

// The picture buffer, the loaded number and the game state are globals. They are reset before and
// after each test, so that no test depends on which ran earlier.
class PictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetPictures();
        ResetGameState();
    }
    void TearDown() override {
        ResetPictures();
        ResetGameState();
    }

    // Pictures are written and read by bare names, so each test needs a directory without files
    // from another: some tests rely on a number having no file.
    TempWorkDir dir_;
};

TEST_F(PictureTest, StartsBlackWithNoNumber) {
    EXPECT_EQ(LoadedPicture, -1);
    EXPECT_TRUE(BufferIsAll(0));
}

TEST_F(PictureTest, ConvertsEachPixelToRgb565) {
    struct Case {
        Bgr stored;
        uint16_t shown;
    };
    // Blue and red lose their low 3 bits and green its low 2. For {0x10, 0x20, 0x30} blue is 2,
    // green 8 and red 6, and 6 << 11 | 8 << 5 | 2 = 0x3102.
    const Case cases[] = {
        {{0xFF, 0xFF, 0xFF}, 0xFFFF},
        {{0x00, 0x04, 0x00}, 0x0020},  // the lowest green bit that survives
        {{0x07, 0x03, 0x07}, 0x0000},  // bits below each field are dropped
        {{0x10, 0x20, 0x30}, 0x3102},
        {kRed, kRed565},
        {kGreen, kGreen565},
        {kBlue, kBlue565},
    };
    constexpr int kCases = sizeof cases / sizeof cases[0];
    WriteFile("scr001.bmp", BitmapBytes([&](int i) { return i < kCases ? cases[i].stored : Bgr{0, 0, 0}; }));
    ASSERT_EQ(LoadPicture(1), 0);
    // The buffer keeps the order of the file, so stored pixel i is PictureBuffer[i], with the
    // bottom row first. Turning the picture upright is left to the drawing.
    for (int i = 0; i < kCases; ++i) EXPECT_EQ(PictureBuffer[i], cases[i].shown) << i;
}

TEST_F(PictureTest, NumbersOutsideTheRangeTouchNoFile) {
    // Files that the numbers would name exist, so only the range test keeps them unread.
    WriteFile("scr000.bmp", Plain(kRed));
    WriteFile("scr1000.bmp", Plain(kRed));
    // -1 is padded to three characters as "-01". LoadPicture refuses the number, but ReshowPicture
    // does read this name.
    WriteFile("scr-01.bmp", Plain(kRed));
    for (int32_t n : {0, 1000, -1, INT32_MIN, INT32_MAX}) EXPECT_EQ(LoadPicture(n), kPictureFailed) << n;
    EXPECT_EQ(LoadedPicture, -1);
    EXPECT_TRUE(BufferIsAll(0));
}

TEST_F(PictureTest, ThreeDigitNamesAtBothEndsOfTheRange) {
    WriteFile("scr001.bmp", Plain(kRed));
    WriteFile("scr999.bmp", Plain(kBlue));
    EXPECT_EQ(LoadPicture(1), 0);
    EXPECT_TRUE(BufferIsAll(kRed565));
    EXPECT_EQ(LoadPicture(999), 0);
    EXPECT_TRUE(BufferIsAll(kBlue565));
    EXPECT_EQ(LoadedPicture, 999);
}

TEST_F(PictureTest, SameNumberIsReadOnce) {
    WriteFile("scr005.bmp", Plain(kRed));
    ASSERT_EQ(LoadPicture(5), 0);
    // The new contents differ in colour, so the buffer shows whether the file was read a second
    // time.
    WriteFile("scr005.bmp", Plain(kBlue));
    EXPECT_EQ(LoadPicture(5), 0);
    EXPECT_TRUE(BufferIsAll(kRed565)) << "the changed file is not read again";
    std::filesystem::remove("scr005.bmp");
    EXPECT_EQ(LoadPicture(5), 0) << "not even opened";
}

TEST_F(PictureTest, MissingFileKeepsThePreviousPicture) {
    WriteFile("scr002.bmp", Plain(kGreen));
    ASSERT_EQ(LoadPicture(2), 0);
    EXPECT_EQ(LoadPicture(3), kPictureFailed);
    // A file that cannot be opened changes neither the number nor the buffer, so the two still
    // belong together.
    EXPECT_EQ(LoadedPicture, 2);
    EXPECT_TRUE(BufferIsAll(kGreen565));
}

TEST_F(PictureTest, ShortFileLeavesTheRestOfTheBuffer) {
    WriteFile("scr001.bmp", Plain(kRed));
    ASSERT_EQ(LoadPicture(1), 0);
    // Two whole rows, one more pixel and two bytes of the next one.
    WriteFile("scr002.bmp", Plain(kBlue).substr(0, 54 + 2 * 1920 + 3 + 2));
    EXPECT_EQ(LoadPicture(2), kPictureFailed);
    // The number stays at 1 although the buffer now mixes both pictures. Had it become 2, the next
    // LoadPicture(2) would return 0 without reading the complete file.
    EXPECT_EQ(LoadedPicture, 1);
    for (int i = 0; i < 640 * 480; ++i) {
        if (PictureBuffer[i] != (i <= 2 * 640 ? kBlue565 : kRed565)) {
            ADD_FAILURE() << "pixel " << i;
            // One report is enough; a wrong buffer could otherwise give 307200 of them.
            break;
        }
    }
    // Now that 2 is not the loaded number, a complete file is read.
    WriteFile("scr002.bmp", Plain(kBlue));
    EXPECT_EQ(LoadPicture(2), 0);
    EXPECT_TRUE(BufferIsAll(kBlue565));
}

TEST_F(PictureTest, FileShorterThanTheHeadersFails) {
    WriteFile("scr004.bmp", std::string(40, 'x'));
    EXPECT_EQ(LoadPicture(4), kPictureFailed);
    EXPECT_EQ(LoadedPicture, -1);
    EXPECT_TRUE(BufferIsAll(0));
}

TEST_F(PictureTest, BottomUpRowsAreShownUpright) {
    // The first stored row is the bottom of the picture; its first pixel is bottom left.
    WriteFile("scr007.bmp", BitmapBytes([](int i) {
                  if (i == 0) return kGreen;
                  if (i < 640) return kRed;
                  if (i >= 479 * 640) return kBlue;
                  return Bgr{0, 0, 0};
              }));
    ASSERT_EQ(LoadPicture(7), 0);
    // 1280 bytes is a row of 640 two-byte pixels with nothing between rows; 1536 leaves 256 spare
    // bytes after each.
    for (int32_t pitch : {1280, 1536}) {
        SCOPED_TRACE(pitch);
        std::vector<uint8_t> frame(static_cast<std::size_t>(pitch) * 480, 0xEE);
        DrawPictureScreen(frame.data(), pitch);
        // Stored row r is drawn at y = 479 - r, so the first stored pixel lands at the bottom left
        // and stored row 479 at the top.
        EXPECT_EQ(LoadPixel(frame.data(), pitch, 0, 479), kGreen565);
        EXPECT_EQ(LoadPixel(frame.data(), pitch, 639, 479), kRed565);
        EXPECT_EQ(LoadPixel(frame.data(), pitch, 0, 0), kBlue565);
        EXPECT_EQ(LoadPixel(frame.data(), pitch, 639, 0), kBlue565);
        EXPECT_EQ(LoadPixel(frame.data(), pitch, 320, 240), 0);
        if (pitch > 1280) {
            EXPECT_EQ(frame[1280], 0xEE) << "bytes past the 640 pixels of a row are kept";
        }
    }
}

TEST_F(PictureTest, ReshowReadsTheLoadedPictureAgain) {
    WriteFile("scr005.bmp", Plain(kRed));
    ASSERT_EQ(LoadPicture(5), 0);
    // The number is unchanged, so LoadPicture would skip the file; the blue buffer proves that the
    // re-show reads it regardless.
    WriteFile("scr005.bmp", Plain(kBlue));
    ReshowPicture();
    EXPECT_EQ(GameState, Picture);
    EXPECT_EQ(LoadedPicture, 5);
    EXPECT_TRUE(BufferIsAll(kBlue565));
}

TEST_F(PictureTest, ReshowOfAShortFileStillShowsThePicture) {
    WriteFile("scr005.bmp", Plain(kRed));
    ASSERT_EQ(LoadPicture(5), 0);
    // One row of 640 pixels. LoadPicture would report such a file as failed, but a re-show
    // switches to the picture screen once the file opens, with the old pixels above the new row.
    WriteFile("scr005.bmp", Plain(kBlue).substr(0, 54 + 1920));
    ReshowPicture();
    EXPECT_EQ(GameState, Picture);
    EXPECT_EQ(PictureBuffer[639], kBlue565);
    EXPECT_EQ(PictureBuffer[640], kRed565);
    EXPECT_EQ(LoadedPicture, 5);
}

TEST_F(PictureTest, ReshowBeforeAnyPictureLooksForMinusOne) {
    ReshowPicture();
    EXPECT_EQ(GameState, Menu) << "no file named with -1: the menu stays";
    EXPECT_TRUE(BufferIsAll(0));

    WriteFile("scr-01.bmp", Plain(kGreen));
    ReshowPicture();
    EXPECT_EQ(GameState, Picture);
    // The picture is on screen, yet the number still says that none is loaded.
    EXPECT_EQ(LoadedPicture, -1);
    EXPECT_TRUE(BufferIsAll(kGreen565));
}

TEST_F(PictureTest, ReshowWhenTheFileIsGone) {
    WriteFile("scr005.bmp", Plain(kRed));
    ASSERT_EQ(LoadPicture(5), 0);
    std::filesystem::remove("scr005.bmp");
    ReshowPicture();
    // The state changes only if the file opens, so a missing one leaves the player in the menu and
    // the buffer as it was.
    EXPECT_EQ(GameState, Menu);
    EXPECT_TRUE(BufferIsAll(kRed565));
}

// The picture maker, run as the build runs it.
class PictureMakerTest : public PictureTest {
protected:
    void SetUp() override {
        // The base resets come first. A skip here also keeps the test body from running without
        // the tool.
        PictureTest::SetUp();
        tool_ = std::string(ZELVAR_GAME_DIR) + "/zelvar-picture";
        if (!std::filesystem::exists(tool_)) GTEST_SKIP() << "zelvar-picture is not built";
    }
    int Run(const std::string& description, const std::string& extra = "") {
        WriteFile("picture.txt", description);
        const std::string command =
            tool_ + " picture.txt scr001.bmp " + extra + " >tool.out 2>&1";
        const int status = std::system(command.c_str());
        // std::system returns a wait status, not the exit code. A tool ended by a signal gives -1,
        // which matches no code the tests expect.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // Takes screen coordinates from the top left and finds the pixel in the bottom-up buffer: (10,
    // 20) is index 459 * 640 + 10 = 293770.
    uint16_t Shown(int x, int y) const { return PictureBuffer[(479 - y) * 640 + x]; }

    std::string tool_;
};

TEST_F(PictureMakerTest, MakesAPictureTheGameReads) {
    WriteFile("font.dat", [] {
        // 256 characters of 16 bytes, one byte for each row of 8 pixels, with the top bit
        // leftmost. Characters are indexed by their Windows-1251 code, in which 'Ж' is 0xC6.
        std::string font(4096, '\0');
        font['A' * 16 + 0] = static_cast<char>(0x80);  // top-left pixel of 'A' only
        font[0xC6 * 16 + 15] = 0x01;                    // bottom-right pixel of 'Ж' only
        return font;
    }());
    ASSERT_EQ(Run("# a comment\n"
                  "\n"
                  "gradient 255 0 0 0 0 255\n"
                  "rect 10 20 12 21 0 255 0\n"
                  "text 100 200 2 255 255 255 AЖ\n",
                  "--font font.dat"),
              0)
        << ReadFile("tool.out");
    const std::string bytes = ReadFile("scr001.bmp");
    ASSERT_EQ(bytes.size(), 54u + 640 * 480 * 3);
    EXPECT_EQ(bytes.substr(0, 2), "BM");
    ASSERT_EQ(LoadPicture(1), 0);
    EXPECT_EQ(Shown(0, 0), kRed565) << "gradient starts at the top";
    EXPECT_EQ(Shown(639, 479), kBlue565);
    EXPECT_EQ(Shown(10, 20), kGreen565);
    // The second corner of a rect belongs to it, so x = 12 is green and x = 13 is not.
    EXPECT_EQ(Shown(12, 21), kGreen565);
    EXPECT_NE(Shown(13, 21), kGreen565);
    // 'A' at (100, 200) scaled by 2: a 2 x 2 block; 'Ж' is the next cell, 16 pixels on.
    for (int y : {200, 201})
        for (int x : {100, 101}) EXPECT_EQ(Shown(x, y), 0xFFFF) << x << "," << y;
    EXPECT_NE(Shown(102, 200), 0xFFFF);
    // The cell of 'Ж' starts at 100 + 8 * 2 = 116. Its pixel in column 7, row 15 is scaled to the
    // 2 x 2 block from (130, 230) to (131, 231).
    EXPECT_EQ(Shown(116 + 14, 200 + 30), 0xFFFF);
    EXPECT_EQ(Shown(116 + 15, 200 + 31), 0xFFFF);
}

TEST_F(PictureMakerTest, BadDescriptionsNameTheLine) {
    struct Case {
        const char* description;
        const char* message;
    };
    const Case cases[] = {
        {"background 0 0 0\nfill 1 2 3\n", "picture.txt:2: unknown command"},
        {"background 0 0\n", "picture.txt:1: missing blue"},
        {"# x\nbackground 0 0 256\n", "picture.txt:2: blue must be in 0..255"},
        {"text 0 0 1 255 255 255 日\n", "picture.txt:1: character U+65E5 is not in Windows-1251"},
        {"rect 0 0 x 1 1 1 1\n", "picture.txt:1: X2 must be a whole number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        // Exit code 1 means a fault in the description; wrong usage and files that cannot be read
        // give 2.
        EXPECT_EQ(Run(c.description), 1);
        EXPECT_NE(ReadFile("tool.out").find(c.message), std::string::npos) << ReadFile("tool.out");
    }
}

TEST_F(PictureMakerTest, UsageAndFileErrors) {
    EXPECT_EQ(std::system((tool_ + " >/dev/null 2>&1").c_str()) >> 8, 2);
    EXPECT_EQ(std::system((tool_ + " missing.txt out.bmp >/dev/null 2>&1").c_str()) >> 8, 2);
    // The description is valid and draws no text, but a font that was asked for and cannot be read
    // is still an error.
    EXPECT_EQ(Run("background 0 0 0\n", "--font missing.dat"), 2);
}

}  // namespace
