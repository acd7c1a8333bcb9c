#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/cp1251.h"
#include "test_support.h"
#include "world/level_loader.h"
#include "world/scramble.h"
#include "world/world.h"

namespace {

const std::string kTool = std::string(ZELVAR_GAME_DIR) + "/zelvar-level";
const std::string kSmallLevel = std::string(ZELVAR_SOURCE_DIR) + "/tests/data/small_level.txt";

// Status is the exit status, or -1 if the shell did not exit normally. Out and Err are copies, so
// they stay valid after later runs.
struct ToolRun {
    int Status;
    std::string Out;
    std::string Err;
};

// Runs the tool in the test's working directory and collects what it printed.
ToolRun RunTool(const std::string& arguments) {
    const std::string command = "'" + kTool + "' " + arguments + " >out.txt 2>err.txt";
    const int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadFile("out.txt"), ReadFile("err.txt")};
}

// Scrambling is its own inverse, so applying it to a stored file gives the plain bytes. It works
// in place on the local copy.
std::string Unscrambled(const std::string& path) {
    std::string bytes = ReadFile(path);
    ScrambleBytes(bytes.data(), static_cast<int32_t>(bytes.size()));
    return bytes;
}

// The small example level with the first occurrence of find replaced.
std::string SmallLevelWith(const std::string& find, const std::string& replace) {
    std::string text = ReadFile(kSmallLevel);
    const size_t at = text.find(find);
    // EXPECT is used because ASSERT can't be used in a function that returns a value. If the text
    // isn't found, the failure is recorded and the level comes back unchanged.
    EXPECT_NE(at, std::string::npos) << find;
    if (at != std::string::npos) text.replace(at, find.size(), replace);
    return text;
}

class LevelToolTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(std::filesystem::exists(kTool)) << "build the zelvar-level target first";
        // LoadLevel fills global tables, which would otherwise carry over from one test to the
        // next.
        ResetWorld();
    }
    TempWorkDir dir_;
};

TEST_F(LevelToolTest, BuildDumpBuildGivesTheSameBytes) {
    const ToolRun build = RunTool("build '" + kSmallLevel + "' a.dat");
    ASSERT_EQ(build.Status, 0) << build.Out << build.Err;
    EXPECT_EQ(build.Out, "0 ok: 3 characters, 7 walls, 1 door, 3 checkpoints, 1 kill list\n");

    const ToolRun dump = RunTool("dump a.dat");
    ASSERT_EQ(dump.Status, 0) << dump.Err;
    // The dump is valid input for build: going from game file to text and back must lose nothing
    // that the game file holds.
    WriteFile("again.txt", dump.Out);
    ASSERT_EQ(RunTool("build again.txt b.dat").Status, 0);
    EXPECT_EQ(ReadFile("b.dat"), ReadFile("a.dat"));

    // The dump is the designer text without the designer's notes.
    EXPECT_EQ(dump.Out.find("# A small level"), std::string::npos);
    EXPECT_NE(dump.Out.find("\n/ the player\n"), std::string::npos);
    EXPECT_NE(dump.Out.find("\nУровень пройден.\n"), std::string::npos);
}

TEST_F(LevelToolTest, BuiltFileIsWhatTheGameReads) {
    ASSERT_EQ(RunTool("build '" + kSmallLevel + "' level1.dat").Status, 0);
    const std::string game = Unscrambled("level1.dat");
    EXPECT_EQ(game.compare(0, 7, "MH106\r\n"), 0);
    EXPECT_EQ(game.find('\n', 0), game.find("\r\n", 0) + 1);  // no bare line feed anywhere
    EXPECT_EQ(game.find("# A small"), std::string::npos);
    EXPECT_NE(game.find("\r\n/ the player\r\n"), std::string::npos);
    // "##" keeps a text line that begins with "#".
    EXPECT_NE(game.find(std::string("\r\n# ") + Cp1251(u8"Охрана").data()), std::string::npos);

    ASSERT_EQ(LoadLevel("level1.dat", &Level), 0);
    EXPECT_STREQ(Checkpoints[0].Script, Cp1251(u8"mНайдите дверь!ma01").data());
    EXPECT_STREQ(ClosingText,
                 Cp1251(u8"Уровень пройден.\n# Охрана больше не потревожит этот зал.\n").data());
    EXPECT_EQ(LastWall, 5);
}

TEST_F(LevelToolTest, AnyLineEndGivesTheSameFile) {
    const std::string text = ReadFile(kSmallLevel);
    std::string crlf;
    std::string cr;
    for (char c : text) {
        // Both branches have to be strings for the conditional to compile, hence the one-character
        // string.
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
        cr += c == '\n' ? '\r' : c;
    }
    // The byte-order mark must be dropped, or it would become part of the first line and the files
    // would differ.
    WriteFile("crlf.txt", "\xEF\xBB\xBF" + crlf);  // with an editor's byte-order mark
    WriteFile("cr.txt", cr);
    ASSERT_EQ(RunTool("build '" + kSmallLevel + "' lf.dat").Status, 0);
    ASSERT_EQ(RunTool("build crlf.txt crlf.dat").Status, 0);
    ASSERT_EQ(RunTool("build cr.txt cr.dat").Status, 0);
    EXPECT_EQ(ReadFile("crlf.dat"), ReadFile("lf.dat"));
    EXPECT_EQ(ReadFile("cr.dat"), ReadFile("lf.dat"));
}

TEST_F(LevelToolTest, FailedBuildWritesNothingAndNamesTheDesignersLine) {
    struct Case {
        const char* Name;
        std::string Text;
        int Status;
        std::string Out;
        std::string ErrContains;
    };
    const Case cases[] = {
        // Line numbers count the "#" notes the build drops.
        {"player above the last character", SmallLevelWith("am\n0\n", "am\n4\n"), 1,
         "27 line 8: player index \"am\" is 4 but \"np\" is 2\n", ""},
        {"wrong keyword", SmallLevelWith("\np-j\n1800\n1400", "\np_j\n1800\n1400"), 1,
         "30 line 27: character 1: \"p-j\" expected, found \"p_j\"\n", ""},
        {"door beyond the wall table", SmallLevelWith("door\n5\n6\n", "door\n5\n510\n"), 1,
         "103 line 109: door 0: WallB is 510, must be 0..509 (the wall table)\n", ""},
        {"script too long", SmallLevelWith("\nn\n", "\n" + std::string(51, 'n') + "\n"), 1,
         "54 line 99: checkpoint 2: script of 51 characters, at most 50\n", ""},
        {"character outside Windows-1251", SmallLevelWith("Уровень", "Уровень ☃"), 1, "", "line 277:"},
        {"malformed UTF-8", SmallLevelWith("nazur", "naz\xC3r"), 1, "", "line 276:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        WriteFile("in.txt", c.Text);
        const ToolRun run = RunTool("build in.txt out.dat");
        EXPECT_EQ(run.Status, c.Status);
        EXPECT_EQ(run.Out, c.Out);
        EXPECT_NE(run.Err.find(c.ErrContains), std::string::npos) << run.Err;
        EXPECT_FALSE(std::filesystem::exists("out.dat"));
        size_t leftovers = 0;
        // Looks for any name beginning with out.dat, so that a partly written file with an added
        // suffix would be found too. A match adds 1 to the count.
        for (const auto& entry : std::filesystem::directory_iterator(".")) {
            leftovers += entry.path().filename().string().starts_with("out.dat");
        }
        EXPECT_EQ(leftovers, 0u);
    }
}

TEST_F(LevelToolTest, CheckExplainsTheGameFileItIsGiven) {
    // A game file made without the tool, from the example without its notes: line
    // numbers are those of the game file.
    const std::string text = SmallLevelWith("klist\n2\n", "klist\n113\n");
    std::string bytes;
    size_t at = 0;
    // The loop relies on the text ending with a line feed, so that find succeeds for the last line
    // too.
    while (at < text.size()) {
        const size_t end = text.find('\n', at);
        const std::string line = text.substr(at, end - at);
        // On an empty line, line[0] is the terminating zero, so blank lines are kept and still
        // count in the game file's numbering.
        if (line[0] != '#') bytes += line + "\r\n";
        at = end + 1;
    }
    ScrambleBytes(bytes.data(), static_cast<int32_t>(bytes.size()));
    WriteFile("broken.dat", bytes);
    const ToolRun check = RunTool("check broken.dat");
    // Status 1 means that the file was read and refused; 2, below, that it could not be opened.
    EXPECT_EQ(check.Status, 1);
    EXPECT_EQ(check.Out, "99 line 99: kill list 0: Count is 113, at most 112\n");

    const ToolRun missing = RunTool("check no-such.dat");
    EXPECT_EQ(missing.Status, 2);
    EXPECT_EQ(missing.Out.substr(0, 4), "200 ");
}

TEST_F(LevelToolTest, ScrambleIsItsOwnInverse) {
    std::string bytes;
    // Covers each byte value once, including zero and the line-end characters, so the files must
    // be handled as binary data.
    for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
    WriteFile("plain.bin", bytes);
    ASSERT_EQ(RunTool("scramble plain.bin s.bin").Status, 0);
    ASSERT_EQ(RunTool("scramble s.bin back.bin").Status, 0);
    EXPECT_EQ(ReadFile("back.bin"), bytes);
    // Undoing the tool's output with the game's own function shows that both use the same
    // scrambling.
    EXPECT_EQ(Unscrambled("s.bin"), bytes);
}

TEST_F(LevelToolTest, UsageErrorsExitWithTwo) {
    // Covers a call without a command, missing file names, an unknown command and an input that
    // does not exist.
    for (const char* arguments : {"", "build only-one.txt", "check", "frobnicate a b", "dump missing.dat"}) {
        SCOPED_TRACE(arguments);
        EXPECT_EQ(RunTool(arguments).Status, 2);
    }
}

}  // namespace
