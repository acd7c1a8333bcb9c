// zelvar-level map: the picture of a level (what lands where, in which colour) and the
// tool's answers to levels the game refuses and to bad arguments.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "level_map.h"
#include "test_support.h"
#include "world/level_loader.h"

namespace {

// The tool and its font come from the game directory and the sample level from the source tree,
// both fixed at compile time by macros, so the tests can run in a scratch directory.
const std::string kTool = std::string(ZELVAR_GAME_DIR) + "/zelvar-level";
const std::string kFont = std::string(ZELVAR_GAME_DIR) + "/font_1.dat";
const std::string kSmallLevel = std::string(ZELVAR_SOURCE_DIR) + "/tests/data/small_level.txt";

// The shell splits the arguments, so a caller must quote paths that may hold spaces. Both output
// files are overwritten by the next run and must be read before it. The result -1 means that the
// shell did not exit normally; it can't be confused with an exit status, which is 0 to 255.
int RunTool(const std::string& arguments) {
    const std::string command = "'" + kTool + "' " + arguments + " >out.txt 2>err.txt";
    const int raw = std::system(command.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

bool SameColour(const MapCanvas& c, int32_t x, int32_t y, MapColour colour) {
    // Pixels are three bytes each, row after row without padding: with Width 1000, pixel (2, 1)
    // starts at (1000 + 2) * 3 = 3006. The cast makes the product a size_t. There is no range
    // check, so x and y must lie inside the canvas.
    const uint8_t* p = &c.Rgb[(static_cast<std::size_t>(y) * c.Width + x) * 3];
    return p[0] == colour.r && p[1] == colour.g && p[2] == colour.b;
}

class LevelMapTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(std::filesystem::exists(kTool)) << "build the zelvar-level target first";
        // Both tests read small.dat, so it is built here. A failed ASSERT in SetUp keeps the test
        // body from running without it.
        ASSERT_EQ(RunTool("build '" + kSmallLevel + "' small.dat"), 0) << ReadFile("out.txt");
    }
    TempWorkDir dir_;
};

TEST_F(LevelMapTest, DrawsEveryKindOfThingWhereTheLevelPutsIt) {
    static LevelTables w;
    ASSERT_EQ(LoadLevelFromPath("small.dat", &w), 0);
    const std::string font = ReadFile(kFont);
    ASSERT_GE(font.size(), 4096u);
    const MapCanvas c = DrawLevelMap(w, reinterpret_cast<const uint8_t*>(font.data()), 0.5, "small.dat");
    using namespace level_map;
    ASSERT_GE(c.Height, kMapTop + 1500);
    ASSERT_GT(c.Width, kMapLeft + 1500 + 200) << "the legend stands beside the map";

    struct Spot {
        const char* what;
        int32_t x, y;  // pixels of the map: world units times 0.5
        MapColour colour;
    };
    const Spot spots[] = {
        {"the partition wall", 512, 400, kWallFill},
        {"the door leaf in play (wall 5)", 505, 730, kDoorFill},
        {"the door's other shape, dashed (wall 6's corner)", 500, 600, kDoorSpare},
        {"a gap in that dashed edge", 504, 600, kWallFill},
        {"checkpoint 2's edge", 1400, 760, kCheckpoint},
        {"guard 1's outline (hostile)", 905, 700, kHostile},
        {"guard 1's mark as a member of kill list 0", 900, 692, KillListColour(0)},
        {"the player's start ring", 150, 740, kPlayer},
        {"the player's heading (90: towards +x)", 170, 750, kPlayer},
        {"open ground", 1200, 1200, kGround},
    };
    for (const Spot& s : spots) {
        EXPECT_TRUE(SameColour(c, static_cast<int32_t>(kMapLeft) + s.x, static_cast<int32_t>(kMapTop) + s.y, s.colour))
            << s.what;
    }
}

TEST_F(LevelMapTest, RefusedLevelsAndBadArgumentsGiveNoPicture) {
    WriteFile("plain.txt", "hello\r\n");
    // Scrambling makes this a readable game file with wrong content, so the map command refuses it
    // with status 1; a file that can't be opened gives 2.
    ASSERT_EQ(RunTool("scramble plain.txt refused.dat"), 0);
    struct Case {
        std::string arguments;
        int status;
        std::string out;  // the start of what the tool prints on stdout
    };
    const Case cases[] = {
        {"map small.dat map.png", 0, "0 ok: 3 characters"},
        {"map small.dat map.png --scale 0.25 --font '" + kFont + "'", 0, "0 ok"},
        {"map missing.dat map.png", 2, "200 cannot open missing.dat"},
        {"map refused.dat map.png", 1, "2 line 1: \"MH106\" expected, found \"hello\""},
        {"map small.dat map.png --scale 0", 2, ""},
        {"map small.dat map.png --scale 3", 2, ""},
        {"map small.dat map.png --scale half", 2, ""},
        {"map small.dat map.png --font missing_font.dat", 2, ""},
        {"map small.dat", 2, ""},
        {"map small.dat map.png extra", 2, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        // A picture left by the previous case would make the existence check below meaningless.
        std::filesystem::remove("map.png");
        EXPECT_EQ(RunTool(c.arguments), c.status) << ReadFile("err.txt");
        // rfind with position 0 can match at the very start and nowhere else, which makes this a
        // prefix test.
        EXPECT_EQ(ReadFile("out.txt").rfind(c.out, 0), 0u) << ReadFile("out.txt");
        EXPECT_EQ(std::filesystem::exists("map.png"), c.status == 0);
        if (c.status != 0) continue;
        const std::string png = ReadFile("map.png");
        // A PNG has an 8-byte signature, then the IHDR chunk's length and type, the width at byte
        // 16 and the height at byte 20, so 24 bytes are needed to read both.
        ASSERT_GE(png.size(), 24u);
        EXPECT_EQ(png.substr(1, 3), "PNG");
        // PNG numbers are big-endian: 00 00 05 DC gives 1500. The inner cast to uint8_t stops a
        // byte above 127 from being sign-extended where char is signed.
        const auto word = [&](size_t at) {
            return (static_cast<uint32_t>(static_cast<uint8_t>(png[at])) << 24) |
                   (static_cast<uint32_t>(static_cast<uint8_t>(png[at + 1])) << 16) |
                   (static_cast<uint32_t>(static_cast<uint8_t>(png[at + 2])) << 8) |
                   static_cast<uint32_t>(static_cast<uint8_t>(png[at + 3]));
        };
        // The map is at least 3000 world units high, which is 750 pixels at 0.25; without --scale
        // the picture must be as high as at 0.5.
        const bool quarter = c.arguments.find("0.25") != std::string::npos;
        EXPECT_GE(word(20), quarter ? 750u : 1500u) << "height";
    }
}

}  // namespace
