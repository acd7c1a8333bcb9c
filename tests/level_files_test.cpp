// The campaign: how many level files the game plays, path C through them, and a
// designer's single level named on the command line.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "game/button_drawing.h"
#include "shell/demo_text.h"
#include "shell/level_option.h"
#include "game/menu.h"
#include "shell_reset.h"
#include "shell_test_files.h"
#include "sim/weapons.h"
#include "sys/event_log.h"
#include "world/game_state.h"
#include "world/level_files.h"
#include "game/level_start.h"
#include "world/picture.h"
#include "world/world.h"

namespace {

// Works on the global state of the shell and the world, so tests are framed by resets on both
// sides. dir_ is built before SetUp runs, and the level files written there are found without a
// path being passed to CountLevelFiles.
class LevelFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetShellState();
        ResetLevelFiles();
        SetUpButtons();
    }
    void TearDown() override {
        ResetMenu();
        ResetLevelFiles();
        ResetWorld();
    }

    // A level whose start script names it on the objective line.
    void WriteLevel(const std::string& name, const std::string& message) {
        LevelOptions options;
        // The message stands between two m marks: "L2" gives the script "a01mL2m", and MessageLine
        // reads "L2" once that script has run.
        options.start_script = "a01m" + message + "m";
        WriteFile(dir_.Path() + "/" + name, ScrambledLines(LevelLines(options)));
    }
    void WriteLevels(int count) {
        for (int n = 1; n <= count; ++n) WriteLevel(LevelName(n), std::string(1, 'L') + std::to_string(n));
    }
    static std::string LevelName(int n) { return std::string("level") + std::to_string(n) + ".dat"; }
    void WinAndAdvance() {
        // Both states start at Won, so a test that finds them at Play afterwards knows that
        // AdvanceFromWon set them.
        GameState = Won;
        ResumeState = Won;
        AdvanceFromWon();
    }
    static bool Continues() { return Buttons[kContinueButton].Disabled == 0; }

    TempWorkDir dir_;
};

TEST_F(LevelFilesTest, CountsConsecutiveLevelFilesFromLevelOne) {
    struct Case {
        std::vector<int> files;
        std::vector<int> folders;  // entries that are folders, not files
        int32_t count;
    };
    const Case cases[] = {
        {{}, {}, 1},               // no level at all: level 1 fails to load, as it always did
        {{1}, {}, 1},              // the shipped game before more levels
        {{1, 2, 3}, {}, 3},
        {{1, 2, 4}, {}, 2},        // a gap ends the campaign
        {{2, 3}, {}, 1},           // without level 1 nothing follows it
        {{1}, {2}, 2},             // a broken level 2 still counts: it fails when its turn comes
    };
    for (const Case& c : cases) {
        // A new directory for each case, so the files of the case before are not counted. The
        // content "x" is no level, which shows that counting does not depend on a level that
        // loads.
        TempWorkDir dir;
        for (int n : c.files) WriteFile(dir.Path() + "/level" + std::to_string(n) + ".dat", "x");
        for (int n : c.folders) mkdir((dir.Path() + "/level" + std::to_string(n) + ".dat").c_str(), 0700);
        EXPECT_EQ(CountLevelFiles(), c.count) << "files " << c.files.size() << ", expected " << c.count;
    }
}

TEST_F(LevelFilesTest, AtMostNinetyNineLevels) {
    // 101 files leave no gap, so the result 99 comes from the limit and not from the files running
    // out.
    for (int n = 1; n <= 101; ++n) WriteFile(dir_.Path() + "/level" + std::to_string(n) + ".dat", "x");
    EXPECT_EQ(CountLevelFiles(), kMaxLevels);
    EXPECT_EQ(kMaxLevels, 99);
}

TEST_F(LevelFilesTest, EscapeOnEachWinScreenGoesOnUntilTheLastLevelEndsTheGame) {
    WriteLevels(3);
    SetUpLevelFiles();
    ASSERT_EQ(LastLevel, 3);
    StartNewGame();
    EXPECT_STREQ(MessageLine, "L1");
    for (int32_t next = 2; next <= 3; ++next) {
        WinAndAdvance();
        EXPECT_EQ(CurrentLevel, next);
        EXPECT_STREQ(LevelFileName, LevelName(next).c_str());
        EXPECT_EQ(GameState, Play);
        EXPECT_EQ(ResumeState, Play);
        EXPECT_STREQ(MessageLine, (std::string(1, 'L') + std::to_string(next)).c_str()) << "its start script ran";
    }
    // The win on level 3 comes with CurrentLevel equal to LastLevel, so there is nothing to go on
    // to and the game returns to the menu.
    WinAndAdvance();
    EXPECT_EQ(GameState, Menu);
    EXPECT_EQ(CurrentLevel, 0);
    EXPECT_FALSE(Continues()) << "the game is over";
}

TEST_F(LevelFilesTest, ALaterLevelThatFailsToLoadShowsTheLoadFailedScreen) {
    WriteLevels(1);
    // The file breaks off after the np value. It still counts, so LastLevel is 2 and the failure
    // appears only when the win on level 1 moves on to it.
    WriteFile(dir_.Path() + "/level2.dat", ScrambledLines({"MH106", "am", "0", "np", "200"}));
    EventLog log;
    SetUpLevelFiles();
    ASSERT_EQ(LastLevel, 2);
    StartNewGame();
    // Enabled by hand, so that the check below shows the failed load disabling the button.
    Buttons[kContinueButton].Disabled = 0;
    WinAndAdvance();
    EXPECT_EQ(GameState, LoadFailed);
    EXPECT_EQ(CurrentLevel, 0);
    EXPECT_EQ(LevelEntered, 0);
    EXPECT_FALSE(Continues());
    EXPECT_EQ(ReadLines(dir_.Path() + "/Log.txt"), std::vector<std::string>{"start log"}) << "path C logs nothing";
}

TEST_F(LevelFilesTest, ANamedLevelIsTheOnlyOneWhateverLevelFilesExist) {
    WriteLevels(3);
    WriteLevel("mine.dat", "MINE");
    // The name is set before SetUpLevelFiles, which then makes LastLevel 1 although three numbered
    // levels are there. The first win therefore ends the game.
    PlayOnlyLevelFile(dir_.Path() + "/mine.dat");
    SetUpLevelFiles();
    EXPECT_EQ(LastLevel, 1);
    StartNewGame();
    EXPECT_STREQ(MessageLine, "MINE");
    WinAndAdvance();
    EXPECT_EQ(GameState, Menu) << "the game is over after it";
    EXPECT_FALSE(Continues());
}

TEST_F(LevelFilesTest, ANamedLevelTheLoaderRefusesIsNamedWithItsCodeAndFailsToStart) {
    WriteLevel("good.dat", "GOOD");
    WriteFile(dir_.Path() + "/empty.dat", "");
    mkdir((dir_.Path() + "/folder.dat").c_str(), 0700);
    struct Case {
        const char* name;
        int code;
        const char* printed;  // what the terminal shows (empty: nothing)
    };
    // The code is the loader's own: 2 for the empty file, whose one empty line is not the first
    // keyword, and 200 both for a name that does not exist and for a folder.
    const Case cases[] = {
        {"good.dat", 0, ""},
        {"empty.dat", 2, "zelvar: level empty.dat: 2 line 1: \"MH106\" expected, found an empty line\n"},
        {"missing.dat", 200, "zelvar: level missing.dat: 200 cannot open missing.dat\n"},
        {"folder.dat", 200, "zelvar: level folder.dat: 200 cannot open folder.dat\n"},
    };
    for (const Case& c : cases) {
        // Run again by hand to clear the state of the case before. dir_ stays, so the files
        // written above serve all the cases.
        SetUp();
        std::FILE* err = std::tmpfile();
        ASSERT_NE(err, nullptr);
        EXPECT_EQ(CheckAndPlayOnlyLevel(c.name, err), c.code) << c.name;
        std::rewind(err);
        std::string printed;
        for (int ch; (ch = std::fgetc(err)) != EOF;) printed.push_back(static_cast<char>(ch));
        std::fclose(err);
        EXPECT_EQ(printed, c.printed) << c.name;
        SetUpLevelFiles();
        // A refused level is still the only one: the game does not fall back to the campaign, and
        // the failure comes out at StartNewGame.
        EXPECT_EQ(LastLevel, 1);
        StartNewGame();
        // A level that loads leaves GameState at Menu here, so LoadFailed is what marks a refused
        // one.
        EXPECT_EQ(GameState, c.code == 0 ? Menu : LoadFailed) << c.name;
    }
}

TEST_F(LevelFilesTest, ADemoOfANamedLevelSaysSoInOneCommentLine) {
    const std::string plain = DemoHeaderText();
    EXPECT_EQ(plain.find("--level"), std::string::npos);
    // A line feed in the name would split the comment and leave "level.dat" as a line of its own
    // in the demo, so the header shows it as "?".
    PlayOnlyLevelFile("my\nlevel.dat");
    const std::string noted = DemoHeaderText();
    EXPECT_EQ(noted.substr(0, plain.size()), plain);
    EXPECT_EQ(noted.substr(plain.size()),
              "# Played with --level my?level.dat: add --level my?level.dat to the replay\n");
}

}  // namespace
