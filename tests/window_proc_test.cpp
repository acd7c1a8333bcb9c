#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/platform_headless.h"
#include "game/button_drawing.h"
#include "game/help.h"
#include "game/menu.h"
#include "shell/window_proc.h"
#include "shell_reset.h"
#include "shell_test_files.h"
#include "sim/weapons.h"
#include "world/event_script.h"
#include "world/game_state.h"
#include "world/picture.h"
#include "world/world.h"

namespace {

using platform::Key;

class WindowProcTest : public ::testing::Test {
protected:
    // Tests also call this by hand between cases, so it must work on state that is already in use.
    // LastActor is an inclusive index: actors 0 to 2 are live and the player is the middle one, so
    // code that used index 0 for the player would be noticed.
    void SetUp() override {
        ResetShellState();
        ResetHelp();
        headless::Reset();
        SetUpButtons();
        PlayerIndex = 1;
        LastActor = 2;
    }
    void TearDown() override {
        ResetHelp();
        ResetMenu();
    }

    static int32_t Send(uint32_t kind, uint32_t wparam = 0, uint32_t lparam = 0) {
        return WindowProcedure(kind, wparam, lparam);
    }
    static void KeyDown(uint32_t key) { Send(platform::MsgKeyDown, key); }
    static void KeyUp(uint32_t key) { Send(platform::MsgKeyUp, key); }

    // Messages the procedure posted, in order.
    static std::vector<uint32_t> Posted() {
        std::vector<uint32_t> kinds;
        // The loop below runs until the queue is empty, so a second call reports only what was
        // posted after the first.
        headless::SetCloseWhenScriptEnds(false);
        platform::Message m{};
        while (platform::PeekMessage(&m)) kinds.push_back(m.kind);
        return kinds;
    }

    Actor& Player() { return Actors[PlayerIndex]; }

    // Made once per test, not per SetUp call: files written for one case of a loop are still there
    // for the next.
    TempWorkDir dir_;
};

TEST_F(WindowProcTest, CreationBuildsDoorButtonsBackdropAndHelp) {
    WriteHelpFile(dir_.Path(), {"help text"});
    // Must come before the creation message, which seeds the backdrop from this count.
    headless::SetTickCount(31337);
    // SetUp has already built the buttons, so the menu is reset to let creation build them again.
    ResetMenu();
    EXPECT_EQ(Send(platform::MsgCreate), 0);

    EXPECT_EQ(ReadLines("Log.txt"), std::vector<std::string>{"inside WM-CREATE"});
    EXPECT_EQ(Doors[0].WallA, 51);
    EXPECT_EQ(Doors[0].WallB, 52);
    EXPECT_EQ(ButtonCount, 6);
    EXPECT_EQ(Buttons[kContinueButton].Disabled, 1);

    // The grid from creation is copied and the original cleared before seeding again with the same
    // number, so equality cannot come from leftover bytes.
    std::vector<uint8_t> grid(BackdropGrid, BackdropGrid + sizeof BackdropGrid);
    std::memset(BackdropGrid, 0, sizeof BackdropGrid);
    SeedBackdrop(31337);
    EXPECT_TRUE(std::equal(grid.begin(), grid.end(), BackdropGrid)) << "seeded from the tick count";

    // Stops the test on a mismatch, because the lambda below reads LineStarts up to index 3 for
    // the third line.
    ASSERT_EQ(HelpDocument.LineCount, 3);
    // A line's text runs from its own start to the start of the next, so whatever ends the line is
    // part of it: the file's line keeps its newline, while the two version lines put before it
    // have none.
    auto line = [](int k) { return std::string(HelpDocument.LineStarts[k], HelpDocument.LineStarts[k + 1]); };
    EXPECT_EQ(line(0), "Current version - Zelvar(ver 0.889) build Jun  7 2009 18:21:19");
    EXPECT_EQ(line(1), "AI data from DLL:tovik (ver 0.05) build May  4 2009 18:55:24");
    EXPECT_EQ(line(2), "help text\n");
    EXPECT_EQ(std::string(HelpDocument.FileName), dir_.Path() + "/g_help.dat");
    EXPECT_EQ(QuitRequested, 0);
    EXPECT_TRUE(Posted().empty());
}

TEST_F(WindowProcTest, CreationClosesTheProgramWhenTheHelpFileIsUnusable) {
    struct Case {
        const char* what;
        bool write;
        std::string bytes;
    };
    // The last case is one byte over the limit of 64000. A missing file and an empty one must end
    // the same way.
    const Case cases[] = {
        {"missing", false, ""},
        {"empty", true, ""},
        {"above 64000 bytes", true, std::string(64001, 'a')},
    };
    for (const Case& c : cases) {
        SetUp();
        // The directory outlives the case, so a help file from the case before has to go, or
        // "missing" would not be missing.
        std::remove((dir_.Path() + "/g_help.dat").c_str());
        if (c.write) WriteFile(dir_.Path() + "/g_help.dat", c.bytes);
        Send(platform::MsgCreate);
        EXPECT_EQ(QuitRequested, 1) << c.what;
        EXPECT_EQ(Posted(), std::vector<uint32_t>{platform::MsgClose}) << c.what;
        // Not even the two version lines, which come first when the file is good, may be left in
        // the document.
        EXPECT_EQ(HelpDocument.LineCount, 0) << c.what;
        EXPECT_EQ(ButtonCount, 6) << c.what << ": the earlier creation steps ran";
    }
}

TEST_F(WindowProcTest, DestroyPostsQuitWithCodeZero) {
    EXPECT_EQ(Send(platform::MsgDestroy), 0);
    // The queue is read directly here because Posted() keeps only the kinds, and the exit code
    // travels in wparam.
    headless::SetCloseWhenScriptEnds(false);
    platform::Message m{};
    ASSERT_TRUE(platform::PeekMessage(&m));
    EXPECT_EQ(m.kind, platform::MsgQuit);
    EXPECT_EQ(m.wparam, 0u);
}

TEST_F(WindowProcTest, F12ClosesTheProgramFromEveryScreenWithoutChangingIt) {
    for (int32_t state = 0; state <= 7; ++state) {
        // Clears the quit request of the previous state, so the 1 checked below comes from this
        // key press.
        SetUp();
        GameState = state;
        KeyDown(platform::KeyF12);
        EXPECT_EQ(QuitRequested, 1) << state;
        EXPECT_EQ(GameState, state);
        EXPECT_EQ(Posted(), std::vector<uint32_t>{platform::MsgClose}) << state;
    }
}

// A turn is 15 degrees. Left corrects only a result below 0: 5 - 15 = -10 becomes 350, but 400
// becomes 385 and stays above 359. Right corrects only past the top: 350 + 15 = 365 becomes 5, but
// -20 becomes -5 and stays negative.
TEST_F(WindowProcTest, ArrowsTurnThePlayerCorrectingOnlyTheirOwnDirection) {
    struct Case {
        uint32_t key;
        int32_t heading;
        int32_t expected;
    };
    const Case cases[] = {
        {platform::KeyLeft, 5, 350},   {platform::KeyRight, 350, 5}, {platform::KeyLeft, 15, 0},
        {platform::KeyRight, 344, 359}, {platform::KeyLeft, 400, 385}, {platform::KeyRight, -20, -5},
    };
    GameState = Play;
    for (const Case& c : cases) {
        Player().Heading = c.heading;
        KeyDown(c.key);
        EXPECT_EQ(Player().Heading, c.expected) << "key " << c.key << " from " << c.heading;
    }
}

TEST_F(WindowProcTest, MovementKeysSetTheirBitAndReleaseStopsThePlayer) {
    struct Case {
        uint32_t key;
        int32_t bit;
    };
    const Case cases[] = {{platform::KeyUp, 1}, {platform::KeyW, 1}, {platform::KeyDown, 2},
                          {platform::KeyS, 2},  {platform::KeyA, 4}, {platform::KeyD, 8}};
    GameState = Play;
    for (const Case& c : cases) {
        // Starting from no bits shows that a press sets exactly one. Starting the release from 15,
        // all four bits, shows that it clears exactly one: for A, 15 & ~4 = 11. The speed drops to
        // 0 even though the other three directions still count as held.
        MoveKeys = 0;
        KeyDown(c.key);
        EXPECT_EQ(MoveKeys, c.bit) << c.key;
        MoveKeys = 15;
        Player().Speed = 9;
        KeyUp(c.key);
        EXPECT_EQ(MoveKeys, 15 & ~c.bit) << c.key;
        EXPECT_EQ(Player().Speed, 0) << c.key;
    }
}

TEST_F(WindowProcTest, KeysOfPlayDoNothingElsewhere) {
    for (int32_t state : {Lost, Won, Help, Menu, UnusedState, LoadFailed, Picture}) {
        SetUp();
        GameState = state;
        Player().Speed = 9;
        Player().Heading = 100;
        // 2 is the bit of the S key: a W press acting here would give 3, and the S release would
        // give 0.
        MoveKeys = 2;
        for (uint32_t key : {platform::KeyW, platform::KeyLeft, platform::KeyF3, platform::KeyF4}) KeyDown(key);
        KeyUp(platform::KeyS);
        // Set just before the release, so a release that acted outside play would show as 0.
        ShotSlots[PlayerIndex].Request = 1;
        KeyUp(platform::KeyF4);
        EXPECT_EQ(MoveKeys, 2) << state;
        EXPECT_EQ(Player().Speed, 9) << state;
        EXPECT_EQ(Player().Heading, 100) << state;
        EXPECT_EQ(DebugMode, 0) << state;
        EXPECT_EQ(ShotSlots[PlayerIndex].Request, 1) << state;
    }
}

// The request lasts as long as the key is down. Slot 1 is the player's, since shot slots are
// indexed like actors and SetUp makes PlayerIndex 1.
TEST_F(WindowProcTest, F4HoldsTheLaunchRequest) {
    GameState = Play;
    KeyDown(platform::KeyF4);
    EXPECT_EQ(ShotSlots[1].Request, 1);
    KeyUp(platform::KeyF4);
    EXPECT_EQ(ShotSlots[1].Request, 0);
}

TEST_F(WindowProcTest, DebugKeysActOnlyInDebugMode) {
    GameState = Play;
    for (int i = 0; i <= 2; ++i) Actors[i].Hp = 50;
    Actors[3].Hp = 50;  // beyond LastActor
    CurrentCheckpointRect = {700, 800, 900, 1000};
    Player().X = Player().Y = 5;

    // Debug mode is still off, so neither key may change anything; the same keys are pressed again
    // once F3 has switched it on.
    KeyDown(platform::KeyF6);
    KeyDown(platform::KeyF7);
    EXPECT_EQ(Actors[0].Hp, 50);
    EXPECT_EQ(Player().X, 5);

    KeyDown(platform::KeyF3);
    ASSERT_EQ(DebugMode, 1);
    // One point is taken from the live actors, 0 to LastActor, and the player's is returned: 50,
    // 50, 50 becomes 49, 50, 49. Actor 3 is past the end and keeps its 50.
    KeyDown(platform::KeyF6);
    EXPECT_EQ(Actors[0].Hp, 49);
    EXPECT_EQ(Actors[1].Hp, 50) << "the player gets the point back";
    EXPECT_EQ(Actors[2].Hp, 49);
    EXPECT_EQ(Actors[3].Hp, 50);
    // The player lands 10 units inside the checkpoint's top left corner: 700 + 10 and 800 + 10.
    KeyDown(platform::KeyF7);
    EXPECT_EQ(Player().X, 710);
    EXPECT_EQ(Player().Y, 810);

    KeyDown(platform::KeyF3);
    EXPECT_EQ(DebugMode, 0);
}

// Escape behaves differently on the menu and on a picture; those screens have their own cases
// below.
TEST_F(WindowProcTest, EscapeLeavesPlayLossHelpAndTheBlackScreens) {
    for (int32_t state : {Play, Lost, Help, UnusedState, LoadFailed}) {
        GameState = state;
        KeyDown(platform::KeyEscape);
        EXPECT_EQ(GameState, Menu) << state;
    }
}

// Relies on SetUp leaving the game in the menu. F2 must not leave it when there is no picture to
// show, and the F1 press that follows depends on that.
TEST_F(WindowProcTest, MenuKeysOpenHelpAndF2WithoutAPictureStays) {
    KeyDown(platform::KeyF2);
    EXPECT_EQ(GameState, Menu) << "no file is named with the number -1";
    KeyDown(platform::KeyF1);
    EXPECT_EQ(GameState, Help);
    KeyDown(platform::KeyF1);
    EXPECT_EQ(GameState, Help) << "F1 means nothing on the help screen";
}

TEST_F(WindowProcTest, SpaceOnThePictureEntersPlayAndRunsTheContinuation) {
    struct Case {
        int32_t pending;
        const char* message;
    };
    // The script "mGOm" sets the message to GO. With nothing pending the same script is still
    // stored but must not run, so "old" stays.
    for (const Case& c : {Case{1, "GO"}, Case{0, "old"}}) {
        SetUp();
        std::strcpy(MessageLine, "old");
        std::strcpy(ContinuationScript, "mGOm");
        ContinuationPending = c.pending;
        GameState = Picture;
        // Escape is ignored on a picture: it must neither leave the screen nor use up the
        // continuation, which SPACE then runs.
        KeyDown(platform::KeyEscape);
        EXPECT_EQ(GameState, Picture);
        KeyDown(platform::KeySpace);
        EXPECT_EQ(GameState, Play) << "even with no level loaded";
        EXPECT_STREQ(MessageLine, c.message);
        EXPECT_EQ(ContinuationPending, 0) << "a continuation runs once";
    }
}

// What ESC, F2 and SPACE do to the screen and to the level's progress. The level: a new
// game whose start script sets checkpoint 1 and START, then progress to kill list 0 and
// KILL; the stored rest of the last script's picture sets GO.
TEST_F(WindowProcTest, MenuAndPictureKeysKeepTheLevelsProgress) {
    struct Case {
        const char* what;
        int32_t state;
        int32_t resume;
        int32_t entered;
        int32_t reshown;
        int32_t pending;
        uint32_t key;
        int32_t state_after;
        const char* objective_after;
        const char* message_after;
    };
    // The message tells which script ran last: START the level's start script, KILL the later
    // progress, GO the stored continuation. Escape into a level not yet entered goes back to
    // checkpoint 1 and START, while an entered one keeps kill list 0. SPACE on a reshown picture
    // returns to the menu and leaves KILL, so the pending rest has not run.
    const Case cases[] = {
        {"ESC in the menu, level entered", Menu, Play, 1, 0, 0, platform::KeyEscape, Play, "killlist 0", "KILL"},
        {"ESC in the menu, level loaded but not entered", Menu, Play, 0, 0, 0, platform::KeyEscape, Play, "checkpoint 1",
         "START"},
        {"ESC in the menu after a death", Menu, Lost, 1, 0, 0, platform::KeyEscape, Lost, "killlist 0", "KILL"},
        {"ESC in the menu after a win", Menu, Won, 1, 0, 0, platform::KeyEscape, Won, "killlist 0", "KILL"},
        {"F2 in the menu", Menu, Play, 1, 0, 1, platform::KeyF2, Picture, "killlist 0", "KILL"},
        {"SPACE on the picture shown again with F2", Picture, Play, 1, 1, 1, platform::KeySpace, Menu, "killlist 0",
         "KILL"},
        {"SPACE on a script's picture", Picture, Play, 1, 0, 1, platform::KeySpace, Play, "killlist 0", "GO"},
        {"SPACE on a script's picture whose rest has run", Picture, Play, 1, 0, 0, platform::KeySpace, Play,
         "killlist 0", "KILL"},
        {"ESC on a picture shown again with F2", Picture, Play, 1, 1, 1, platform::KeyEscape, Picture, "killlist 0",
         "KILL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        LevelOptions level;
        level.start_script = "a01mSTARTm";
        WriteLevelFile(dir_.Path(), level);
        // Picture 1 must exist on disk for the F2 case, because LoadedPicture is set to 1 below.
        WriteFile(dir_.Path() + "/scr001.bmp", std::string(54 + 1920, '\x40'));
        RunButtonAction(5);  // new game
        ASSERT_EQ(CurrentLevel, 1);
        LoadedPicture = 1;
        RunScript("l00mKILLm");
        std::strcpy(ContinuationScript, "mGOm");

        // Written after the new game and the scripts have run, so the case's values, and not what
        // those left behind, decide what the key does.
        GameState = c.state;
        ResumeState = c.resume;
        LevelEntered = c.entered;
        PictureReshown = c.reshown;
        ContinuationPending = c.pending;
        KeyDown(c.key);
        EXPECT_EQ(GameState, c.state_after);
        // An active kill list takes precedence in naming the objective. The check below then
        // requires the current checkpoint's flag to be the opposite, so both active or neither
        // active fails.
        const bool on_kill_list = KillLists[CurrentKillList].Active != 0;
        const std::string objective = on_kill_list ? "killlist " + std::to_string(CurrentKillList)
                                                   : "checkpoint " + std::to_string(CurrentCheckpoint);
        EXPECT_EQ(objective, c.objective_after);
        EXPECT_EQ(on_kill_list, Checkpoints[CurrentCheckpoint].Active == 0) << "exactly one objective is active";
        EXPECT_STREQ(MessageLine, c.message_after);
        // Whichever way play is entered, no continuation may be left pending and the level must
        // count as entered, also in the case that starts with entered at 0.
        if (c.state_after == Play) {
            EXPECT_EQ(ContinuationPending, 0);
            EXPECT_EQ(LevelEntered, 1);
        }
    }
}

TEST_F(WindowProcTest, LeftButtonFiresByTheKindOfThePlayersWeapon) {
    struct Case {
        int32_t weapon;
        int32_t kind;
        int32_t fire_held;
        int32_t request;
    };
    // Kind 2 holds the trigger, kind 1 requests a shot and kind 0 does nothing. Weapons -1 and 8
    // lie outside the table, so their kind column is not stored and nothing may fire.
    const Case cases[] = {{3, 2, 1, 0}, {4, 1, 0, 1}, {5, 0, 0, 0}, {-1, 2, 0, 0}, {8, 2, 0, 0}};
    for (const Case& c : cases) {
        SetUp();
        GameState = Play;
        Player().Weapon = c.weapon;
        if (c.weapon >= 0 && c.weapon < kWeaponTypeCount) WeaponTypes[c.weapon].Kind = c.kind;
        // The other entries get the firing kind 2, so reading a wrong entry would set FireHeld and
        // fail the case.
        for (WeaponType& w : WeaponTypes) {
            if (&w - WeaponTypes != c.weapon) w.Kind = 2;  // outside the table must not read these
        }
        // In the menu this point is on the help button, so staying in play shows that the click
        // did not reach it.
        Send(platform::MsgLButtonDown, 1, platform::PackPoint(150, 110));
        EXPECT_EQ(Player().FireHeld, c.fire_held) << "weapon " << c.weapon;
        EXPECT_EQ(ShotSlots[1].Request, c.request) << "weapon " << c.weapon;
        EXPECT_EQ(GameState, Play) << "no button exists in play";

        // With both flags up, the release must drop only the one that belongs to the weapon's
        // kind: kind 2 ends with 0 and 1, kind 1 with 1 and 0, and the remaining cases keep both
        // at 1.
        Player().FireHeld = 1;
        ShotSlots[1].Request = 1;
        GameState = Menu;
        Send(platform::MsgLButtonUp, 0, platform::PackPoint(5, 5));
        EXPECT_EQ(Player().FireHeld, c.fire_held == 1 ? 0 : 1) << "release in any state, weapon " << c.weapon;
        EXPECT_EQ(ShotSlots[1].Request, c.request == 1 ? 0 : 1) << "weapon " << c.weapon;
    }
}

TEST_F(WindowProcTest, MousePositionIsUnsignedXAndSignedY) {
    Send(platform::MsgLButtonDown, 1, platform::PackPoint(150, 110));
    EXPECT_EQ(GameState, Help) << "the click reached the help button";

    GameState = Menu;
    // The top edge is at -5, above the window, so the point (5, -1) hits only if the high half of
    // lparam is read as signed.
    Buttons[0].Set(1, 0, -5, 10, 10, "", 0, 0, Menu);
    Send(platform::MsgMouseMove, 0, 0xFFFF0005u);  // (5, -1)
    EXPECT_EQ(Buttons[0].Highlighted, 1);
    Send(platform::MsgMouseMove, 0, 0x0000FFFFu);  // (65535, 0), not (-1, 0)
    EXPECT_EQ(Buttons[0].Highlighted, 0);
    // Now x = -1 would fall inside the button, so a miss proves that 0xFFFF was read as 65535.
    Buttons[0].Left = -5;
    Send(platform::MsgMouseMove, 0, 0x0000FFFFu);
    EXPECT_EQ(Buttons[0].Highlighted, 0);
}

TEST_F(WindowProcTest, HoverFollowsTheMouseOnlyInMenuAndHelp) {
    for (int32_t state : {Play, Lost, Won, Picture}) {
        GameState = state;
        Send(platform::MsgMouseMove, 0, platform::PackPoint(150, 110));
        EXPECT_EQ(Buttons[0].Highlighted, 0) << state;
    }
    // The same point does highlight the button in the menu, which shows that the misses above were
    // due to the screen.
    GameState = Menu;
    Send(platform::MsgMouseMove, 0, platform::PackPoint(150, 110));
    EXPECT_EQ(Buttons[0].Highlighted, 1);
}

// The limit is (30 - 20) * 16 = 160. An arrow moves 4 and the wheel 10, whatever the size of its
// movement, and both stop at the ends: 158 + 4 gives 160, 155 + 10 gives 160, 3 - 4 gives 0. The
// wheel's movement is the signed high half of wparam, so 0xFF88 is -120.
TEST_F(WindowProcTest, HelpScrollsByArrowsAndWheelOnlyOnTheHelpScreen) {
    HelpDocument.LineCount = 30;  // the limit is 160
    struct Case {
        uint32_t kind;
        uint32_t wparam;
        int32_t from;
        int32_t expected;
    };
    const Case cases[] = {
        {platform::MsgKeyDown, platform::KeyDown, 0, 4},
        {platform::MsgKeyDown, platform::KeyUp, 10, 6},
        {platform::MsgKeyDown, platform::KeyUp, 3, 0},
        {platform::MsgKeyDown, platform::KeyDown, 158, 160},
        {platform::MsgMouseWheel, 120u << 16, 50, 40},               // away from the user
        {platform::MsgMouseWheel, 0xFF88u << 16, 50, 60},            // -120: towards
        {platform::MsgMouseWheel, 0, 50, 60},                        // 0 counts as towards
        {platform::MsgMouseWheel, (120u << 16) | 0xFFFFu, 5, 0},     // low bits are not the movement
        {platform::MsgMouseWheel, 0xFF88u << 16, 155, 160},
    };
    for (const Case& c : cases) {
        GameState = Help;
        HelpDocument.ScrollY = c.from;
        Send(c.kind, c.wparam);
        EXPECT_EQ(HelpDocument.ScrollY, c.expected) << c.kind << " " << c.wparam << " from " << c.from;
        // The same message is repeated on the menu, where the position must stay as the help
        // screen left it.
        GameState = Menu;
        Send(c.kind, c.wparam);
        EXPECT_EQ(HelpDocument.ScrollY, c.expected) << "outside help";
    }
}

// A page is 320, cut at both ends: 400 + 320 = 720 becomes 640, 400 - 320 is 80, and 100 - 320
// becomes 0.
TEST_F(WindowProcTest, HelpPagesByPageKeysAndJumpsToEitherEnd) {
    HelpDocument.LineCount = 60;  // the limit is 640; a page is 20 lines of 16 pixels
    struct Case {
        uint32_t key;
        int32_t from;
        int32_t expected;
    };
    const Case cases[] = {
        {platform::KeyPageDown, 0, 320},  {platform::KeyPageDown, 400, 640}, {platform::KeyPageDown, 640, 640},
        {platform::KeyPageUp, 400, 80},   {platform::KeyPageUp, 100, 0},     {platform::KeyHome, 400, 0},
        {platform::KeyEnd, 5, 640},       {platform::KeyEnd, 640, 640},      {platform::KeyHome, 0, 0},
    };
    for (const Case& c : cases) {
        GameState = Help;
        HelpDocument.ScrollY = c.from;
        KeyDown(c.key);
        EXPECT_EQ(HelpDocument.ScrollY, c.expected) << c.key << " from " << c.from;
        GameState = Menu;
        KeyDown(c.key);
        EXPECT_EQ(HelpDocument.ScrollY, c.expected) << "outside help";
    }
    // A document shorter than the screen: End goes where the down step goes.
    HelpDocument.LineCount = 19;
    GameState = Help;
    KeyDown(platform::KeyEnd);
    EXPECT_EQ(HelpDocument.ScrollY, -16);
    KeyDown(platform::KeyHome);
    EXPECT_EQ(HelpDocument.ScrollY, 0);
}

// With 19 lines the limit is (19 - 20) * 16 = -16. The wheel step from 0 gives 10, which is over
// the limit and is set to -16; the step down does not hold the result at 0. The step up does: -16
// - 4 = -20 becomes 0.
TEST_F(WindowProcTest, FewerThanTwentyLinesLetTheDownStepGoNegative) {
    HelpDocument.LineCount = 19;
    GameState = Help;
    Send(platform::MsgMouseWheel, 0xFF88u << 16);
    EXPECT_EQ(HelpDocument.ScrollY, -16);
    KeyDown(platform::KeyUp);
    EXPECT_EQ(HelpDocument.ScrollY, 0);
}

}  // namespace
