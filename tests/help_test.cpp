#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>

#include <string>
#include <vector>

#include "base/cp1251.h"
#include "render/font.h"
#include "render/frame_buffer.h"
#include "game/help.h"
#include "game/menu.h"
#include "game/screens.h"
#include "shell_test_files.h"

namespace {

class HelpTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetHelp();
        ResetMenu();
        // The font is opened by its bare name, so it has to be copied into the test's folder
        // first. Its bytes are kept as well, for drawing the expected text.
        CopyShippedFont(dir_.Path());
        font_bytes_ = ReadFile(dir_.Path() + "/font_1.dat");
        GameFont = new BitmapFont("font_1.dat");
        frame_.assign(kVideoBufferBytes, 0);
    }
    // The fixture owns GameFont. Clearing the pointer after the delete keeps later code from
    // reaching a freed font.
    void TearDown() override {
        delete GameFont;
        GameFont = nullptr;
        ResetHelp();
    }

    std::string Path(const std::string& name) { return dir_.Path() + "/" + name; }

    // The document as the window creation builds it, from the given help file lines.
    void Build(const std::vector<std::string>& file_lines) {
        WriteHelpFile(dir_.Path(), file_lines);
        // A failed ASSERT leaves only Build, not the test that called it, so the callers that
        // index lines check LineCount first.
        ASSERT_EQ(HelpDocument.CheckFile(Path("g_help.dat").c_str()), 0);
        ASSERT_EQ(HelpDocument.Allocate(), 0);
        HelpDocument.AppendText("version one");
        HelpDocument.AppendText("version two");
        HelpDocument.LoadFile();
    }

    // Lines are not closed by a zero of their own: a line ends where the next one starts. The
    // table holds one entry more than there are lines, so this also works for the last line.
    std::string Line(int32_t k) {
        return std::string(HelpDocument.LineStarts[k], HelpDocument.LineStarts[k + 1]);
    }

    // The frame is cleared first so that no pixel of an earlier draw can pass for a new one. The
    // returned copy lets a test compare two draws.
    std::string Draw() {
        std::fill(frame_.begin(), frame_.end(), 0);
        DrawHelpScreen(frame_.data(), kFramePitch);
        return std::string(frame_.begin(), frame_.end());
    }

    // What rows 0..351 must show for these document lines drawn unscrolled.
    ExpectedFrame Unscrolled(const std::vector<std::string>& shown) {
        ExpectedFrame expected;
        for (std::size_t k = 0; k < shown.size(); ++k) {
            expected.Text(font_bytes_, 0, 16 * static_cast<int>(k), shown[k], TextColour);
        }
        expected.Text(font_bytes_, 1, 336, Hint(), HintColour);
        return expected;
    }

    // The hint is expected in code page 1251, one byte for each character. Building the string
    // from data() ends it at the first zero byte.
    static std::string Hint() {
        return Cp1251(u8"Используйте кнопки \"вверх\" и \"вниз\" или колёсико мыши для прокрутки ").data();
    }

    TempWorkDir dir_;
    std::string font_bytes_;
    std::vector<uint8_t> frame_;
};

TEST_F(HelpTest, CheckFileJudgesOpenAndSize) {
    // The size is stored as soon as it is known, even for a refused file, while the name is kept
    // only on success. So the 64001-byte file leaves its size but an empty name, and the missing
    // file leaves the size untouched.
    struct Case {
        const char* what;
        std::string bytes;  // written to the file unless null_file
        bool missing;
        int32_t result;
        int32_t file_size;
    };
    const Case cases[] = {
        {"missing", "", true, 1, -7},
        {"empty", "", false, 2, 0},
        {"one byte over", std::string(64001, 'a'), false, 3, 64001},
        {"largest", std::string(64000, 'a'), false, 0, 64000},
        {"one byte", "a", false, 0, 1},
    };
    for (const Case& c : cases) {
        ResetHelp();
        // -7 cannot be a real size, so it shows whether CheckFile wrote the field.
        HelpDocument.FileSize = -7;
        // Without this the file of the case before would still be there for a case that wants
        // none.
        std::remove(Path("h.dat").c_str());
        if (!c.missing) WriteFile(Path("h.dat"), c.bytes);
        EXPECT_EQ(HelpDocument.CheckFile(Path("h.dat").c_str()), c.result) << c.what;
        EXPECT_EQ(HelpDocument.FileSize, c.file_size) << c.what;
        EXPECT_EQ(std::string(HelpDocument.FileName), c.result == 0 ? Path("h.dat") : "") << c.what;
    }
}

// On Linux fopen can open a directory for reading, so an open that succeeds does not yet prove a
// usable file.
TEST_F(HelpTest, CheckFileRefusesADirectory) {
    ASSERT_EQ(mkdir(Path("g_help.dat").c_str(), 0755), 0);
    EXPECT_EQ(HelpDocument.CheckFile(Path("g_help.dat").c_str()), 1);
}

TEST_F(HelpTest, DocumentKeepsVersionLinesThenOneLinePerFileLine) {
    Build({"first", "", "last"});
    ASSERT_EQ(HelpDocument.LineCount, 5);
    EXPECT_EQ(Line(0), "version one");
    EXPECT_EQ(Line(1), "version two");
    EXPECT_EQ(Line(2), "first\n");
    EXPECT_EQ(Line(3), "\n");
    EXPECT_EQ(Line(4), "last\n");
    EXPECT_EQ(HelpDocument.LineStarts[0], HelpDocument.Text);
    // The entry after the last line marks the end of the text; the closing zero sits there and
    // belongs to no line.
    EXPECT_EQ(HelpDocument.LineStarts[5], HelpDocument.TextEnd);
    EXPECT_EQ(*HelpDocument.TextEnd, 0);
    EXPECT_EQ(HelpDocument.ScrollY, 0);
}

TEST_F(HelpTest, FinalLineEndAddsAnEmptyLastLine) {
    WriteFile(Path("g_help.dat"), ScrambledLines({"a", "b"}, true));
    ASSERT_EQ(HelpDocument.CheckFile(Path("g_help.dat").c_str()), 0);
    ASSERT_EQ(HelpDocument.Allocate(), 0);
    HelpDocument.LoadFile();
    ASSERT_EQ(HelpDocument.LineCount, 3);
    EXPECT_EQ(Line(2), "\n");
}

// The second line ends in a bare line feed instead of CR LF. It is stored as an empty line, its
// text is dropped, and "three" is never read.
TEST_F(HelpTest, MalformedLineEndsTheFileButIsKeptEmpty) {
    std::string bytes = "one\r\ntwo\nthree\r\n";
    ScrambleBytes(bytes.data(), static_cast<int32_t>(bytes.size()));
    WriteFile(Path("g_help.dat"), bytes);
    ASSERT_EQ(HelpDocument.CheckFile(Path("g_help.dat").c_str()), 0);
    ASSERT_EQ(HelpDocument.Allocate(), 0);
    HelpDocument.LoadFile();
    ASSERT_EQ(HelpDocument.LineCount, 2);
    EXPECT_EQ(Line(0), "one\n");
    EXPECT_EQ(Line(1), "\n");
}

TEST_F(HelpTest, ATinyFileStillHoldsBothVersionLines) {
    // The version lines alone are longer than FileSize + 100 for a one-byte file.
    WriteHelpFile(dir_.Path(), {"x"});
    ASSERT_EQ(HelpDocument.CheckFile(Path("g_help.dat").c_str()), 0);
    ASSERT_EQ(HelpDocument.Allocate(), 0);
    // Together these are 150 bytes, against the 101 that FileSize + 100 gives for this file.
    const std::string game(70, 'g');
    const std::string bot(80, 'b');
    EXPECT_EQ(HelpDocument.AppendText(game.c_str()), 0);
    EXPECT_EQ(HelpDocument.AppendText(bot.c_str()), 0);
    HelpDocument.LoadFile();
    ASSERT_EQ(HelpDocument.LineCount, 3);
    EXPECT_EQ(Line(0), game);
    EXPECT_EQ(Line(1), bot);
    EXPECT_EQ(Line(2), "x\n");
}

TEST_F(HelpTest, AppendsNeverRunPastTheBuffers) {
    WriteHelpFile(dir_.Path(), {"x"});
    ASSERT_EQ(HelpDocument.CheckFile(Path("g_help.dat").c_str()), 0);
    ASSERT_EQ(HelpDocument.Allocate(), 0);
    // Each AppendLine takes 101 bytes, the chunk and its line feed. The single bytes that follow
    // fill the gap that is too small for another chunk.
    const std::string chunk(100, 'c');
    while (HelpDocument.AppendLine(chunk.c_str()) == 0) {
    }
    while (HelpDocument.AppendText("y") == 0) {
    }
    // Full to the last byte, which holds the closing zero.
    EXPECT_EQ(HelpDocument.TextEnd - HelpDocument.Text, HelpDocument.TextCapacity - 1);
    EXPECT_EQ(*HelpDocument.TextEnd, 0);
    // A refused append must change neither the line count nor the end of the text.
    const int32_t count = HelpDocument.LineCount;
    EXPECT_EQ(HelpDocument.AppendLine(""), 1) << "no room for a line feed";
    EXPECT_EQ(HelpDocument.LineCount, count);
    EXPECT_EQ(HelpDocument.TextEnd - HelpDocument.Text, HelpDocument.TextCapacity - 1);

    // Empty texts take no bytes, so the line table is what stops them.
    while (HelpDocument.AppendText("") == 0) {
    }
    // One table entry stays reserved for the end of the last line, so the count stops one short of
    // the table's size.
    EXPECT_EQ(HelpDocument.LineCount, kHelpLineEntries - 1);
    EXPECT_EQ(HelpDocument.LineStarts[HelpDocument.LineCount], HelpDocument.TextEnd);
}

TEST_F(HelpTest, NineteenLinesShowUnscrolledWhateverScrollYHolds) {
    const std::vector<std::string> file = NumberedHelpLines(17);
    Build(file);
    ASSERT_EQ(HelpDocument.LineCount, 19);
    std::vector<std::string> shown = {"version one", "version two"};
    for (const std::string& line : file) shown.push_back(line + " ");  // the line feed shows as a blank
    const std::string before = Draw();
    EXPECT_EQ(FirstDifference(frame_.data(), kFramePitch, Unscrolled(shown), 0, 351), "");

    ScrollHelpDown(4);
    EXPECT_EQ(HelpDocument.ScrollY, -16) << "the limit (19 - 20) * 16 is below zero";
    EXPECT_EQ(Draw(), before);
    // Scrolling up from -16 would give -26, but the position is held at 0, so it rises here.
    // Drawing treats the negative position like 0.
    ScrollHelpUp(10);
    EXPECT_EQ(HelpDocument.ScrollY, 0);
    EXPECT_EQ(Draw(), before);
}

TEST_F(HelpTest, ThirtyLinesAtScrollEightCutTheTopAndTheTwentyFirstLine) {
    const std::vector<std::string> file = NumberedHelpLines(28);
    Build(file);
    ASSERT_EQ(HelpDocument.LineCount, 30);
    ScrollHelpDown(4);
    ScrollHelpDown(4);
    ASSERT_EQ(HelpDocument.ScrollY, 8);
    Draw();

    auto shown = [&](int k) { return k < 2 ? std::string(k == 0 ? "version one" : "version two") : file[k - 2] + " "; };
    ExpectedFrame expected;
    expected.Text(font_bytes_, 0, 0, shown(0), TextColour, 8, 15, 8);  // rows 8..15 on pixel rows 0..7
    for (int i = 1; i < 20; ++i) expected.Text(font_bytes_, 0, 16 * i - 8, shown(i), TextColour);
    expected.Text(font_bytes_, 0, 312, shown(20), TextColour, 0, 7);  // rows 0..7 on 312..319
    expected.Text(font_bytes_, 1, 336, Hint(), HintColour);
    EXPECT_EQ(FirstDifference(frame_.data(), kFramePitch, expected, 0, 479), "");
}

// The limit is (30 - 20) * 16 = 160. The starts 2 and 158 are not multiples of the step 4, so a
// step would overshoot to -2 or 162; the position must land on the limit instead.
TEST_F(HelpTest, ScrollingStopsAtTopAndWhereTheLastLineSitsAtTheBottom) {
    Build(NumberedHelpLines(28));  // 30 lines: the limit is 160
    HelpDocument.ScrollY = 2;
    ScrollHelpUp(4);
    EXPECT_EQ(HelpDocument.ScrollY, 0);
    HelpDocument.ScrollY = 158;
    ScrollHelpDown(4);
    EXPECT_EQ(HelpDocument.ScrollY, 160);
    ScrollHelpDown(10);
    EXPECT_EQ(HelpDocument.ScrollY, 160);
}

// The limit counts the line feed. The error text replaces only the line that is too long, without
// a trailing blank, and the line after it is still drawn in its own place.
TEST_F(HelpTest, LinesOfSeventyNineBytesOrMoreShowAnErrorText) {
    const std::string fits(77, 'f');     // 78 bytes with its line feed
    const std::string too_long(78, 't');  // 79 bytes
    Build({fits, too_long, "end"});
    Draw();
    EXPECT_EQ(FirstDifference(frame_.data(), kFramePitch,
                              Unscrolled({"version one", "version two", fits + " ", "ERROR!! too long string!!",
                                          "end "}),
                              0, 351),
              "");
}

// No file is loaded, so this draws the document as ResetHelp leaves it.
TEST_F(HelpTest, EmptyDocumentShowsOnlyTheHint) {
    Draw();
    EXPECT_EQ(FirstDifference(frame_.data(), kFramePitch, Unscrolled({}), 0, 479), "");
}

}  // namespace
