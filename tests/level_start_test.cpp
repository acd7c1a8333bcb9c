#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "game/button_drawing.h"
#include "game/menu.h"
#include "shell/window_proc.h"
#include "shell_reset.h"
#include "shell_test_files.h"
#include "sim/weapons.h"
#include "world/game_state.h"
#include "world/level_loader.h"
#include "game/level_start.h"
#include "world/picture.h"
#include "world/world.h"

namespace {

// Tests also call SetUp themselves to get back to the reset state in the middle of a test. That
// leaves dir_ alone, so a level written earlier can be loaded again.
class LevelStartTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetShellState();
        SetUpButtons();
    }
    void TearDown() override { ResetMenu(); }

    void WriteLevel(const std::string& start_script) {
        WriteLevelStartingWith(dir_.Path(), start_script);
    }

    // Values that a start must overwrite, so that the test sees who wrote them.
    static void Dirty() {
        // These differ from what a start leaves behind, which is 0 for both numbers and the start
        // script's text for the message. A test that expects no start looks for these same values
        // instead.
        MoveKeys = 5;
        CurrentKillList = 3;
        std::strcpy(MessageLine, "old");
    }

    // Hands the key straight to the window procedure, so its effect is complete when the call
    // returns.
    static void Send(uint32_t key) { WindowProcedure(platform::MsgKeyDown, key, 0); }
    static bool Continues() { return Buttons[kContinueButton].Disabled == 0; }
    std::vector<std::string> Log() { return ReadLines(dir_.Path() + "/Log.txt"); }

    TempWorkDir dir_;
};

TEST_F(LevelStartTest, NewGameLoadsLevelOneAndLeavesTheMenuUp) {
    // The script has two commands: a01 makes checkpoint 1 the active one, and mHELLOm puts the
    // text between the two letters into MessageLine.
    WriteLevel("a01mHELLOm");
    Dirty();
    // Leftovers of a lost game: the start must set ResumeState back to Play and release the fire
    // key.
    ResumeState = Lost;
    Actors[0].FireHeld = 1;
    StartNewGame();
    // The script has already run although the menu is still up; Continue then leads into the
    // prepared level.
    EXPECT_EQ(GameState, Menu);
    EXPECT_EQ(CurrentLevel, 1);
    EXPECT_STREQ(LevelFileName, "level1.dat");
    EXPECT_TRUE(Continues());
    EXPECT_EQ(ResumeState, Play);
    EXPECT_EQ(MoveKeys, 0);
    EXPECT_EQ(CurrentKillList, 0);
    EXPECT_STREQ(MessageLine, "HELLO") << "the start script ran";
    EXPECT_EQ(Checkpoints[1].Active, 1);
    EXPECT_EQ(Actors[0].Radius, 10);
    EXPECT_EQ(Actors[0].Diagonal, 7) << "the characters were reset";
    EXPECT_EQ(Actors[0].FireHeld, 0);
    EXPECT_TRUE(Log().empty());
}

TEST_F(LevelStartTest, NewGameFailureIsLoggedWithTheLoadersCode) {
    struct Case {
        const char* what;
        bool write;
        std::vector<std::string> lines;
        int32_t code;
    };
    const Case cases[] = {
        {"missing file", false, {}, kLevelCannotOpen},
        {"wrong first keyword", true, {"MH107"}, 2},
    };
    for (const Case& c : cases) {
        // The loop needs a fresh state and no files from the case before: a leftover level1.dat
        // would spoil the missing-file case, and an old log would add a second line.
        SetUp();
        std::remove((dir_.Path() + "/Log.txt").c_str());
        std::remove((dir_.Path() + "/level1.dat").c_str());
        if (c.write) WriteFile(dir_.Path() + "/level1.dat", ScrambledLines(c.lines));
        // Pretends that a game was in progress, so the checks below show that a failed load takes
        // back both the level number and Continue.
        Buttons[kContinueButton].Disabled = 0;
        CurrentLevel = 1;
        StartNewGame();
        EXPECT_EQ(GameState, LoadFailed) << c.what;
        EXPECT_EQ(CurrentLevel, 0) << c.what;
        EXPECT_FALSE(Continues()) << c.what;
        // Comparing the whole vector also proves that there is just one line; for the wrong
        // keyword it ends in ret=2.
        EXPECT_EQ(Log(), std::vector<std::string>{" loadmir oblom ret=" + std::to_string(c.code)}) << c.what;
    }
}

TEST_F(LevelStartTest, StartScriptThatShowsAPictureKeepsThePictureScreen) {
    // The picture command s001 interrupts the script. The message before it is done at once, and
    // the rest, a01, waits in ContinuationScript.
    WriteLevel("mGOms001a01");
    StartNewGame();
    EXPECT_EQ(GameState, Picture);
    EXPECT_STREQ(ContinuationScript, "a01");

    SetUp();
    ResumeFromMenu();
    EXPECT_EQ(GameState, Picture);

    SetUp();
    // After the reset CurrentLevel is below the last level, so AdvanceFromWon loads level 1 and
    // runs the same script. ResumeState is Play even though the picture is up.
    GameState = Won;
    AdvanceFromWon();
    EXPECT_EQ(GameState, Picture);
    EXPECT_EQ(ResumeState, Play);
}

TEST_F(LevelStartTest, EscapeInTheMenuStartsLevelOneWithoutEnablingContinue) {
    WriteLevel("a01mHELLOm");
    Dirty();
    ResumeFromMenu();
    EXPECT_EQ(GameState, Play);
    EXPECT_EQ(CurrentLevel, 1);
    EXPECT_EQ(MoveKeys, 0);
    EXPECT_EQ(CurrentKillList, 0);
    EXPECT_STREQ(MessageLine, "HELLO");
    EXPECT_EQ(Actors[0].Diagonal, 7);
    EXPECT_FALSE(Continues()) << "the start itself leaves Continue; going back to the menu enables it";
    EXPECT_TRUE(Log().empty());
}

TEST_F(LevelStartTest, EscapeInTheMenuRerunsTheStartScriptOnlyOfALevelNotYetEntered) {
    // The level after a new game whose start script shows no picture, the objective
    // moved on to checkpoint 2 meanwhile; how the level was reached decides whether ESC
    // in the menu runs the start script (objective back to checkpoint 1) or not.
    struct Case {
        const char* how;
        // Lambdas without captures convert to plain function pointers, so each case can carry its
        // own way of entering the level.
        void (*enter)();
        bool reruns;
    };
    const Case cases[] = {
        {"not entered since the new game", [] {}, true},
        {"entered with ESC", [] { ResumeFromMenu(); }, false},
        {"entered with Continue", [] { RunButtonAction(6); }, false},
        {"entered by dismissing a picture", [] {
             GameState = Picture;
             Send(platform::KeySpace);
         }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        SetUp();
        WriteLevel("a01mHELLOm");
        StartNewGame();
        c.enter();
        // Brings the cases to the same state, since the first one enters nothing and is still in
        // the menu here.
        GameState = Play;
        Actors[0].X = 7;  // a reload would put the player back at 1500
        Checkpoints[1].Active = 0;
        Checkpoints[2].Active = 1;
        CurrentCheckpoint = 2;
        // Has to come after the level start, which would overwrite these values. Whether they
        // survive the second ESC tells if the script ran again.
        Dirty();
        GameState = Menu;
        ResumeFromMenu();
        EXPECT_EQ(GameState, Play);
        EXPECT_EQ(LevelEntered, 1);
        // The position stays 7 in the rerun case too: running the script again does not reload the
        // level.
        EXPECT_EQ(Actors[0].X, 7);
        // With a rerun, a01 moves the objective from checkpoint 2 back to 1; otherwise it stays at
        // 2.
        EXPECT_EQ(CurrentCheckpoint, c.reruns ? 1 : 2);
        EXPECT_EQ(Checkpoints[1].Active, c.reruns ? 1 : 0);
        EXPECT_EQ(CurrentKillList, c.reruns ? 0 : 3);
        EXPECT_EQ(MoveKeys, c.reruns ? 0 : 5);
        EXPECT_STREQ(MessageLine, c.reruns ? "HELLO" : "old");
    }
}

TEST_F(LevelStartTest, EveryStartOfALevelLeavesItNotYetEntered) {
    WriteLevel("a01");
    StartNewGame();
    ResumeFromMenu();
    // Makes sure that the flag was set, so that the 0 after the next start is a real change.
    ASSERT_EQ(LevelEntered, 1);
    StartNewGame();
    EXPECT_EQ(LevelEntered, 0) << "a new game";

    ResumeFromMenu();
    GameState = Won;
    AdvanceFromWon();  // the last level: the game is over
    EXPECT_EQ(LevelEntered, 0);
    ResumeFromMenu();
    EXPECT_EQ(GameState, Play);
    EXPECT_EQ(CurrentLevel, 1) << "ESC after the game is over starts level 1 again";

    // A start that fails to load must clear the flag as well.
    std::remove((dir_.Path() + "/level1.dat").c_str());
    StartNewGame();
    EXPECT_EQ(GameState, LoadFailed);
    EXPECT_EQ(LevelEntered, 0);
}

TEST_F(LevelStartTest, EscapeInTheMenuReturnsToTheLossOrWinScreenUntouched) {
    WriteLevel("mHELLOm");
    // The level file is there and its script would write HELLO, so the surviving "old" shows that
    // ESC just went back to the screen held in ResumeState.
    for (int32_t resume : {Lost, Won}) {
        SetUp();
        CurrentLevel = 1;
        ResumeState = resume;
        Dirty();
        ResumeFromMenu();
        EXPECT_EQ(GameState, resume);
        EXPECT_STREQ(MessageLine, "old") << "no start script";
        EXPECT_EQ(MoveKeys, 5);
    }
}

TEST_F(LevelStartTest, StartScriptThatEndsTheLevelLeadsToTheWinScreen) {
    // The command n ends the level. Entered from the menu, the win screen stays up; entered from
    // the win screen, the same command gives way to play, as a later test shows.
    WriteLevel("n");
    ResumeFromMenu();
    EXPECT_EQ(GameState, Won);
    EXPECT_EQ(ResumeState, Won);
}

TEST_F(LevelStartTest, MissingLevelThroughEscapeFailsWithoutALogLine) {
    // Unlike StartNewGame, neither of these paths writes the loader's code to the log; the log is
    // checked once, after both.
    for (int32_t from : {Menu, Won}) {
        SetUp();
        GameState = from;
        Buttons[kContinueButton].Disabled = 0;
        if (from == Menu) {
            ResumeFromMenu();
        } else {
            AdvanceFromWon();  // CurrentLevel 0 is below the last level
        }
        EXPECT_EQ(GameState, LoadFailed) << from;
        EXPECT_EQ(CurrentLevel, 0) << from;
        EXPECT_FALSE(Continues()) << from;
    }
    EXPECT_TRUE(Log().empty());
}

TEST_F(LevelStartTest, EscapeAfterTheLastLevelEndsTheGame) {
    WriteLevel("a01");
    StartNewGame();
    GameState = Won;
    ResumeState = Won;
    // The test depends on level 1 being the last one. If levels are added, AdvanceFromWon would
    // load the next instead of ending the game.
    ASSERT_EQ(CurrentLevel, LastLevel);
    AdvanceFromWon();
    EXPECT_EQ(GameState, Menu);
    // Level 0 stands for no game in progress, which is why Continue is disabled along with it.
    EXPECT_EQ(CurrentLevel, 0);
    EXPECT_EQ(ResumeState, Play);
    EXPECT_FALSE(Continues());
}

TEST_F(LevelStartTest, EscapeOnTheWinScreenBelowTheLastLevelStartsTheNextOne) {
    WriteLevel("a01mNEXTmn");  // even a start script that ends the level enters play
    // CurrentLevel is 0 after the reset, so the next level is 1.
    GameState = Won;
    ResumeState = Won;
    Dirty();
    AdvanceFromWon();
    EXPECT_EQ(CurrentLevel, 1);
    EXPECT_EQ(GameState, Play);
    EXPECT_EQ(ResumeState, Play);
    EXPECT_EQ(MoveKeys, 0);
    EXPECT_STREQ(MessageLine, "NEXT");
    EXPECT_EQ(Actors[0].Diagonal, 7);
    EXPECT_FALSE(Continues());
}

}  // namespace
