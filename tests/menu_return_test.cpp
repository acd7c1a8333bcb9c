// What the player finds on coming back from the menu: the movement keys held at that
// moment, and a Continue button that works whenever there is a level to go back to.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/platform_headless.h"
#include "game/help.h"
#include "game/menu.h"
#include "shell/window_proc.h"
#include "shell_reset.h"
#include "shell_test_files.h"
#include "sim/triggers.h"
#include "sim/weapons.h"
#include "world/button_table.h"
#include "world/event_script.h"
#include "world/game_state.h"
#include "world/picture.h"
#include "world/world.h"

namespace {

class MenuReturnTest : public ::testing::Test {
protected:
    // The table tests call this again for each case, so it has to bring the shared state back to a
    // fresh menu by itself. It does not renew dir_: a level file written by an earlier case is
    // still there afterwards.
    void SetUp() override {
        ResetShellState();
        ResetHelp();
        headless::Reset();
        SetUpButtons();
    }
    void TearDown() override { ResetMenu(); }

    void WriteLevel(const std::string& start_script) {
        WriteLevelStartingWith(dir_.Path(), start_script);
    }

    // One step of a player: "down W", "up W", a key pressed and released ("ESC"), a click
    // on a button ("click Continue"), or what the game does ("die", "win").
    static void Do(const std::string& step) {
        // Both tables are read with at(), which throws on an unknown name, so a misspelt step
        // fails the test instead of doing nothing.
        static const std::map<std::string, uint32_t> keys = {
            {"W", platform::KeyW},     {"A", platform::KeyA},         {"S", platform::KeyS},
            {"D", platform::KeyD},     {"UP", platform::KeyUp},       {"ESC", platform::KeyEscape},
            {"F1", platform::KeyF1},   {"SPACE", platform::KeySpace},
        };
        // Points inside the buttons' boxes: Continue, for one, spans 100 to 250 by 40 to 60, and
        // (150, 50) lies within it.
        static const std::map<std::string, std::pair<int32_t, int32_t>> buttons = {
            {"Continue", {150, 50}}, {"NewGame", {150, 80}}, {"Exit", {150, 140}}, {"No", {400, 170}},
        };
        const std::size_t blank = step.find(' ');
        const std::string verb = step.substr(0, blank);
        // "click Exit" splits into "click" and "Exit"; "ESC" has no blank and is all verb. The
        // npos test is needed because npos + 1 wraps to 0, and substr would then return the whole
        // step again.
        const std::string what = blank == std::string::npos ? "" : step.substr(blank + 1);
        if (verb == "down" || verb == "up") {
            WindowProcedure(verb == "down" ? platform::MsgKeyDown : platform::MsgKeyUp, keys.at(what), 0);
        } else if (verb == "click") {
            const auto [x, y] = buttons.at(what);
            // Press and release carry the same point, and no mouse move is sent before them.
            WindowProcedure(platform::MsgLButtonDown, 0, platform::PackPoint(x, y));
            WindowProcedure(platform::MsgLButtonUp, 0, platform::PackPoint(x, y));
        } else if (verb == "die") {
            // No messages are pumped here, so no tick comes to notice the zero hit points; the
            // sweep is called by hand.
            Actors[PlayerIndex].Hp = 0;
            SweepDeadActors();
        } else if (verb == "win") {
            RunScript("n");
        } else {
            // Whatever is not a verb above is taken as the name of a key to tap.
            WindowProcedure(platform::MsgKeyDown, keys.at(verb), 0);
            WindowProcedure(platform::MsgKeyUp, keys.at(verb), 0);
        }
    }

    TempWorkDir dir_;
};

TEST_F(MenuReturnTest, PlayResumesWithTheKeysHeldAtThatMoment) {
    struct Case {
        const char* what;
        std::vector<std::string> steps;
        int32_t keys;   // MoveKeys back in play
        int32_t speed;  // the player's Speed, 9 before: a release stops the player
    };
    // The speed tells whether a release reached the player. Letting go of W in the menu gives 0
    // even when A is still held, since the release stops the player whatever else is down. S
    // tapped in the menu was up both before and after, so the 9 stays, and D pressed there only
    // adds its bit to MoveKeys.
    const Case cases[] = {
        {"W held through the menu", {"down W", "ESC", "ESC"}, kMoveForward, 9},
        {"W released in the menu", {"down W", "ESC", "up W", "ESC"}, 0, 0},
        {"W released in the menu, back with Continue", {"down W", "ESC", "up W", "click Continue"}, 0, 0},
        {"W released on the help screen", {"down W", "ESC", "F1", "up W", "ESC", "ESC"}, 0, 0},
        {"D pressed in the menu and held", {"ESC", "down D", "ESC"}, kMoveRight, 9},
        {"A held, S tapped in the menu", {"down A", "ESC", "S", "ESC"}, kMoveLeft, 9},
        {"W and A held, W released in the menu", {"down W", "down A", "ESC", "up W", "ESC"}, kMoveLeft, 0},
        {"UP released on a script's picture", {"down UP", "ESC", "ESC", "pictured", "up UP", "SPACE"}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        WriteLevel("a01");
        Do("click NewGame");
        // The click on the new-game button leaves the menu up, so it takes ESC to go into play.
        Do("ESC");
        ASSERT_EQ(GameState, Play);
        // Set once play has begun, as a mark: 9 at the end means nobody stopped the player, 0 that
        // a release did.
        Actors[PlayerIndex].Speed = 9;
        for (const std::string& step : c.steps) {
            // Handled here because Do would look the word up as a key and throw. The picture must
            // be up before the next step, so that UP is released outside play.
            if (step == "pictured") {
                RunScript("s001");  // a checkpoint's script shows a picture
                ASSERT_EQ(GameState, Picture);
                continue;
            }
            Do(step);
        }
        // The steps have to end in play, since MoveKeys is compared as it stands after the return.
        ASSERT_EQ(GameState, Play);
        EXPECT_EQ(MoveKeys, c.keys);
        EXPECT_EQ(Actors[PlayerIndex].Speed, c.speed);
    }
}

TEST_F(MenuReturnTest, ContinueIsEnabledWhileALevelCanBeResumed) {
    struct Case {
        const char* what;
        const char* start_script;
        std::vector<std::string> steps;  // from the menu as the game starts
        bool enabled;
    };
    // ESC on a fresh menu starts the level, and a second ESC comes back with something to resume.
    // A loss or a win leaves nothing, however often ESC goes to the end screen and back. In the
    // exit case the question stays open during play, so "No" is needed before the button can be
    // judged.
    const Case cases[] = {
        {"fresh menu", "a01", {}, false},
        {"new-game button", "a01", {"click NewGame"}, true},
        {"new game, played, back", "a01", {"click NewGame", "ESC", "ESC"}, true},
        {"ESC from a fresh menu, back", "a01", {"ESC", "ESC"}, true},
        {"ESC from a fresh menu, briefing picture, played, back", "s001a01", {"ESC", "SPACE", "ESC"}, true},
        {"ESC from a fresh menu, back via help", "a01", {"ESC", "ESC", "F1", "ESC"}, true},
        {"after a loss", "a01", {"ESC", "die", "ESC"}, false},
        {"after a loss, ESC to the loss screen and back", "a01", {"ESC", "die", "ESC", "ESC", "ESC"}, false},
        {"after winning the last level", "a01", {"ESC", "win", "ESC"}, false},
        {"new game, then winning the last level", "a01", {"click NewGame", "ESC", "win", "ESC"}, false},
        {"exit asked, ESC into the level, back, no", "a01", {"click Exit", "ESC", "ESC", "click No"}, true},
        {"ESC with no level file, back", nullptr, {"ESC", "ESC"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        // The directory outlives the cases, so the file of the one before must go, or the case
        // without a level would find it. On the first case there is nothing to remove, and the
        // result is ignored.
        std::remove((dir_.Path() + "/level1.dat").c_str());
        if (c.start_script != nullptr) WriteLevel(c.start_script);
        for (const std::string& step : c.steps) Do(step);
        // The list of steps must end on the plain menu; with the question open every button would
        // be dark and the check below would say nothing about the level.
        ASSERT_EQ(GameState, Menu);
        ASSERT_EQ(ExitConfirmShown, 0);
        EXPECT_EQ(Buttons[kContinueButton].Disabled, c.enabled ? 0 : 1);
        // The button does what it shows.
        Do("click Continue");
        EXPECT_EQ(GameState, c.enabled ? Play : Menu);
    }
}

TEST_F(MenuReturnTest, ContinueStaysDarkWhileTheExitQuestionIsOpen) {
    WriteLevel("a01");
    // The question is opened first, then ESC starts the level behind it and ESC returns, so there
    // is a level to resume while the question is still unanswered.
    for (const char* step : {"click Exit", "ESC", "ESC"}) Do(step);
    ASSERT_EQ(ExitConfirmShown, 1);
    EXPECT_EQ(Buttons[kContinueButton].Disabled, 1) << "every button is dark behind the question";
    Do("click No");
    // Closing the question must not simply put back what was there when it opened: Continue was
    // disabled then, but a level has been started since.
    EXPECT_EQ(Buttons[kContinueButton].Disabled, 0);
}

}  // namespace
