// The levels reached: the state file's reader with good and bad files, the file kept
// through the atomic writer as levels are reached, and what a designer's --level file
// and a demo's header do with them.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "game/reached_levels.h"
#include "test_support.h"
#include "world/level_files.h"
#include "world/world.h"

namespace {

TEST(ReachedLevelsTest, ReaderTakesGoodFilesAndRefusesBadOnes) {
    struct Case {
        const char* why;
        std::string text;
        bool ok;
        std::vector<int32_t> levels;
        const char* problem;  // a part of the message
    };
    const std::string head = "# Zelvar: levels reached\n";
    const Case cases[] = {
        {"as written", head + "levels 1 2 3\n", true, {1, 2, 3}, ""},
        {"none yet", head + "levels\n", true, {}, ""},
        {"any order, CR LF, blank lines after", "# Zelvar: levels reached\r\nlevels 3 1\r\n\r\n", true, {1, 3}, ""},
        {"no line end", head + "levels 99", true, {99}, ""},
        {"empty file", "", false, {}, "first line"},
        {"another file", "[game]\ndifficulty = easy\n", false, {}, "first line"},
        {"no list", head, false, {}, "second line"},
        {"another word", head + "level 1\n", false, {}, "second line"},
        {"word run on", head + "levels1\n", false, {}, "not whole numbers"},
        {"level 0", head + "levels 0\n", false, {}, "\"0\" is not a level"},
        {"beyond the last", head + "levels 100\n", false, {}, "\"100\" is not a level"},
        {"negative", head + "levels -1\n", false, {}, "is not a level"},
        {"not a number", head + "levels 2x\n", false, {}, "\"2x\" is not a level"},
        {"far too long a number", head + "levels 99999999999999999999\n", false, {}, "is not a level"},
        {"two spaces", head + "levels 1  2\n", false, {}, "is not a level"},
        {"twice", head + "levels 2 2\n", false, {}, "level 2 is given twice"},
        {"something after", head + "levels 1\nlevels 2\n", false, {}, "follows"},
        {"a NUL byte", head + std::string("levels 1\0", 9) + "\n", false, {}, "is not a level"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        std::vector<int32_t> levels = {7};
        std::string problem;
        EXPECT_EQ(ParseReachedLevels(c.text, &levels, &problem), c.ok);
        if (c.ok) {
            EXPECT_EQ(levels, c.levels);
        } else {
            EXPECT_TRUE(levels.empty());
            EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
        }
    }
    std::vector<int32_t> back;
    std::string problem;
    ASSERT_TRUE(ParseReachedLevels(ReachedLevelsText({1, 2, 5}), &back, &problem)) << problem;
    EXPECT_EQ(back, (std::vector<int32_t>{1, 2, 5}));
}

class ReachedLevelsFileTest : public ::testing::Test {
protected:
    void TearDown() override {
        ResetReachedLevels();
        ResetLevelFiles();
        CurrentLevel = 0;
    }
    // Keeps the file and returns what was said on the terminal.
    std::string Keep() {
        char said[512] = {};
        std::FILE* err = fmemopen(said, sizeof said - 1, "w");
        KeepReachedLevelsIn(path_, err);
        std::fclose(err);
        return said;
    }
    void Reach(int32_t level) {
        CurrentLevel = level;
        NoteCurrentLevelReached();
    }
    TempWorkDir dir_;
    std::string path_ = dir_.Path() + "/levels-reached.txt";
};

TEST_F(ReachedLevelsFileTest, BadFilesAreNamedOnceAndReplacedWhenALevelIsReached) {
    struct Case {
        const char* why;
        bool folder;
        std::string text;
        const char* said;
    };
    const Case cases[] = {
        {"missing", false, "", ""},
        {"not this file", false, "levels 1 2\n", "is not used: the first line"},
        {"too large", false, std::string(5000, 'x'), "larger than any list"},
        {"a folder", true, "", "cannot be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        std::remove(path_.c_str());
        if (c.folder) {
            ASSERT_EQ(mkdir(path_.c_str(), 0700), 0);
        } else if (!c.text.empty()) {
            WriteFile(path_, c.text);
        }
        const std::string said = Keep();
        if (c.said[0] == 0) {
            EXPECT_EQ(said, "");
        } else {
            EXPECT_NE(said.find(c.said), std::string::npos) << said;
            EXPECT_NE(said.find(path_), std::string::npos) << said;
        }
        EXPECT_TRUE(ReachedLevels().empty());
        if (c.folder) {
            rmdir(path_.c_str());
            continue;
        }
        Reach(2);
        EXPECT_EQ(ReadFile(path_), ReachedLevelsText({2}));
    }
}

TEST_F(ReachedLevelsFileTest, LevelsAreAddedInOrderAndReadBackNextRun) {
    Keep();
    Reach(1);
    Reach(3);
    Reach(3);
    Reach(2);
    EXPECT_EQ(ReadFile(path_), ReachedLevelsText({1, 2, 3}));
    KeepReachedLevelsIn(std::nullopt);
    EXPECT_TRUE(ReachedLevels().empty());
    EXPECT_EQ(Keep(), "");
    EXPECT_EQ(ReachedLevels(), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_TRUE(LevelReached(2));
    EXPECT_FALSE(LevelReached(4));
    EXPECT_EQ(ReachedLevelsDemoLine(), "levels-reached 1 2 3\n");
}

TEST_F(ReachedLevelsFileTest, NothingIsNotedOutsideTheCampaign) {
    Keep();
    Reach(0);  // no level
    PlayOnlyLevelFile("mine.dat");
    Reach(2);  // a designer's file played as the only level
    EXPECT_TRUE(ReachedLevels().empty());
    EXPECT_EQ(ReachedLevelsDemoLine(), "");
    struct stat info;
    EXPECT_NE(stat(path_.c_str(), &info), 0);
    // Without a kept file (the tools, a home that is not kept) the levels stay in memory.
    ResetLevelFiles();
    KeepReachedLevelsIn(std::nullopt);
    Reach(2);
    EXPECT_TRUE(LevelReached(2));
    EXPECT_NE(stat(path_.c_str(), &info), 0);
}

}  // namespace
