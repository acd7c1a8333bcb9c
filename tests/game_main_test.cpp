// The whole program on the headless backend: GameMain runs with a scripted message
// queue in a temporary game folder, and the tests read the log, the exit code, the
// presented frames and the globals the run leaves behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <list>
#include <string>
#include <vector>

#include "base/cp1251.h"
#include "platform/platform_headless.h"
#include "render/font.h"
#include "render/frame_buffer.h"
#include "game/button_drawing.h"
#include "shell/game_main.h"
#include "game/help.h"
#include "game/menu.h"
#include "shell_test_files.h"
#include "world/game_state.h"
#include "world/level_loader.h"
#include "world/world.h"

namespace {

using platform::Key;

// Order matters, as whole logs are compared with this list. The last line is written by the first
// drawn frame, so a run that draws none must leave it off.
const std::vector<std::string> kStartLines = {
    "start log",
    "load font passed",
    "bot's AI dll check - passed",
    "inside WM-CREATE",
    "DirectDrawCreate passed",
    "SetCooperativeLevel passed",
    "CreateSurface passed",
    "mem_pitch=0",
    "Create video_buffer passed",
    "set mouse passed",
    "GameInit passed",
    " firsttime draw mem_pitch=1280",
};
// An orderly shutdown ends with these three lines; a start that fails part way does not write
// them.
const std::vector<std::string> kEndLines = {"mainLoop end reached", "all deleted, closing log", "theend"};

constexpr uint16_t kFace = 0x1111;

// Points inside the menu's buttons, clear of their labels.
constexpr int32_t kNewGameX = 240, kNewGameY = 85;
constexpr int32_t kExitX = 190, kExitY = 145;
// The Yes and No points count only while the exit confirmation is up, so scripts click Exit first.
constexpr int32_t kYesX = 290, kYesY = 175;
constexpr int32_t kNoX = 440, kNoY = 175;

// One below and one above the required 300, so the check has to be for equality and not for a
// minimum.
int32_t VersionTooOld() { return 299; }
int32_t VersionTooNew() { return 301; }

// Each test queues its whole script first, then Run plays it to the end in one call. Values from
// the middle of a run are therefore copied into locals by queued actions, and the checks on them
// come after Run returns.
class GameMainTest : public ::testing::Test {
protected:
    // Puts a font and a three-line help file in the folder but no level, so a test that starts a
    // game calls WriteLevel itself. Some tests call SetUp and TearDown again inside a loop, in the
    // same folder, so both must stand being run twice in a row.
    void SetUp() override {
        ResetGameProgram();
        headless::Reset();
        CopyShippedFont(dir_.Path());
        WriteHelpFile(dir_.Path(), NumberedHelpLines(3));
    }
    void TearDown() override {
        ResetGameProgram();
        headless::Reset();
    }

    int Run() { return GameMain(); }
    std::vector<std::string> Log() { return ReadLines(dir_.Path() + "/Log.txt"); }
    // A log shorter than n is returned whole, because stepping back n lines would leave the start
    // of the vector.
    std::vector<std::string> LastLogLines(std::size_t n) {
        const std::vector<std::string> log = Log();
        if (log.size() < n) return log;
        return std::vector<std::string>(log.end() - static_cast<std::ptrdiff_t>(n), log.end());
    }

    // Runs f between two passes of the main loop, at this point of the script.
    void Do(std::function<void()> f) {
        // The queue takes a plain function pointer and a void pointer, so the lambda captures
        // nothing and finds the stored function through p. The function has to stay in place until
        // Run reaches it.
        actions_.push_back(std::move(f));
        headless::PushAction([](void* p) { (*static_cast<std::function<void()>*>(p))(); }, &actions_.back());
    }
    // Lets the loop draw one frame, then keeps what the surface shows.
    void Snapshot(std::vector<uint8_t>* out) {
        // The idle entry gives the loop its chance to draw; without it the copy could show the
        // screen from before the last input. The bytes are copied because later frames overwrite
        // the surface.
        headless::PushIdle();
        Do([out] { *out = headless::SurfaceBytes(); });
    }
    void Record(int32_t* out) {
        Do([out] { *out = GameState; });
    }

    static uint16_t PixelOf(const std::vector<uint8_t>& surface, int32_t x, int32_t y) {
        return LoadPixel(surface.data(), headless::Pitch(), x, y);
    }

    void WriteLevel(const LevelOptions& options) { WriteLevelFile(dir_.Path(), options); }

    TempWorkDir dir_;
    // A list, because its elements never move: the queue holds their addresses while more actions
    // are added, and a growing vector would leave those dangling.
    std::list<std::function<void()>> actions_;
};

// The script has no quit message. The run ends by itself when the queue is used up, and most tests
// here rely on that.
TEST_F(GameMainTest, NormalRunLogsEveryStepAndShutsDownInOrder) {
    std::vector<uint8_t> menu;
    Snapshot(&menu);
    EXPECT_EQ(Run(), 0);
    std::vector<std::string> expected = kStartLines;
    expected.insert(expected.end(), kEndLines.begin(), kEndLines.end());
    EXPECT_EQ(Log(), expected);

    ASSERT_FALSE(menu.empty());
    EXPECT_EQ(PixelOf(menu, 190, 115), kFace) << "the help button";
    EXPECT_EQ(PixelOf(menu, 240, 55), 0) << "Continue is disabled at start";
    // The run must leave nothing behind: the timer is stopped and the global pointers to the font
    // and the frame are null again.
    EXPECT_FALSE(headless::TimerRunning());
    EXPECT_EQ(GameFont, nullptr);
    EXPECT_EQ(video_buffer, nullptr);
}

// The globals outlive a run, so the program and the headless state are reset before GameMain is
// entered a second time.
TEST_F(GameMainTest, RunsAgainInTheSameProcess) {
    EXPECT_EQ(Run(), 0);
    ResetGameProgram();
    headless::Reset();
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(Log().front(), "start log") << "the second run replaced the log";
    EXPECT_EQ(Log().back(), "theend");
}

TEST_F(GameMainTest, F12ClosesTheProgramFromEveryScreen) {
    for (int32_t state = 0; state <= 7; ++state) {
        // Every state starts from a fresh program, since the previous pass has left its quit
        // request and its screen in the globals.
        SetUp();
        int32_t frames_at_f12 = -1;
        Do([state] { GameState = state; });
        headless::PushIdle();
        Do([&frames_at_f12] { frames_at_f12 = headless::PresentedFrames(); });
        headless::PushKeyDown(platform::KeyF12);
        // Three idle passes and an Escape follow F12 to prove that it ends the loop at once: a
        // further pass would raise the frame count, and a handled Escape could change GameState.
        headless::PushIdle(3);
        headless::PushKeyDown(platform::KeyEscape);
        EXPECT_EQ(Run(), 0) << state;
        EXPECT_EQ(LastLogLines(3), kEndLines) << state;
        EXPECT_EQ(GameState, state) << "F12 leaves the screen as it is";
        EXPECT_EQ(headless::PresentedFrames(), frames_at_f12) << "nothing is presented after F12, state " << state;
        TearDown();
    }
}

// New game loads the level but stays in the menu with Continue enabled. The first Escape enters
// play and runs the start script; later ones only switch between play and menu.
TEST_F(GameMainTest, NewGameThenEscapeIntoPlayAndBackResumesTheLevelAsItWas) {
    LevelOptions level;
    level.start_script = "a01mHELLOm";
    WriteLevel(level);
    int32_t after_new_game = -1, after_escape = -1, back_in_menu = -1, again = -1;
    int32_t continue_disabled = -1;
    std::string message_again;
    std::vector<uint8_t> play;

    headless::PushClick(kNewGameX, kNewGameY);
    Record(&after_new_game);
    Do([&] { continue_disabled = Buttons[kContinueButton].Disabled; });
    headless::PushKey(platform::KeyEscape);
    Record(&after_escape);
    headless::PushTicks(1);
    Snapshot(&play);
    // A marker in place of the script's own message. If returning to play ran the start script
    // again, the marker would be overwritten.
    Do([] { std::strcpy(MessageLine, "changed"); });
    headless::PushKey(platform::KeyEscape);
    Record(&back_in_menu);
    headless::PushKey(platform::KeyEscape);
    Record(&again);
    Do([&] { message_again = MessageLine; });
    headless::PushKey(platform::KeyF12);

    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(after_new_game, Menu);
    EXPECT_EQ(continue_disabled, 0);
    EXPECT_EQ(after_escape, Play);
    EXPECT_EQ(back_in_menu, Menu);
    EXPECT_EQ(again, Play);
    EXPECT_EQ(message_again, "changed") << "the start script ran once more only on the first ESC";

    ASSERT_FALSE(play.empty());
    // The frame's centre is (320, 240), so one probe lies 40 pixels above it on the line and the
    // other 20 pixels below it, off the line.
    EXPECT_EQ(PixelOf(play, 320, 200), LookColour) << "the look line points straight up";
    EXPECT_EQ(PixelOf(play, 320, 260), 0);
    // "hp=100" is 6 glyphs of 8 pixels, so from (1, 1) it fills x 1 to 48 and y 1 to 16. One white
    // pixel in that box is enough.
    bool hp_drawn = false;
    for (int32_t y = 1; y < 17; ++y) {
        for (int32_t x = 1; x < 49; ++x) hp_drawn = hp_drawn || PixelOf(play, x, y) == 0xFFFF;
    }
    EXPECT_TRUE(hp_drawn) << "hp=100 at (1, 1)";
    EXPECT_EQ(LastLogLines(3), kEndLines);
}

TEST_F(GameMainTest, AfterTheLossEscapeLeadsBackToTheLossScreen) {
    LevelOptions level;
    level.player_hp = 0;  // the first tick of play removes the player
    WriteLevel(level);
    int32_t lost = -1, menu = -1, back = -1, continue_disabled = -1;
    std::vector<uint8_t> lost_screen;

    headless::PushClick(kNewGameX, kNewGameY);
    headless::PushKey(platform::KeyEscape);
    headless::PushTicks(1);
    Record(&lost);
    Snapshot(&lost_screen);
    headless::PushKey(platform::KeyEscape);
    Record(&menu);
    Do([&] { continue_disabled = Buttons[kContinueButton].Disabled; });
    // The click must leave the state alone, so that the Escape after it still starts from the menu
    // and goes to the loss screen, not into play.
    headless::PushClick(240, 55);  // Continue does nothing now
    headless::PushKey(platform::KeyEscape);
    Record(&back);
    EXPECT_EQ(Run(), 0);

    EXPECT_EQ(lost, Lost);
    EXPECT_EQ(menu, Menu);
    EXPECT_EQ(continue_disabled, 1);
    EXPECT_EQ(back, Lost);
    ASSERT_FALSE(lost_screen.empty());
    // Each lit pixel must lie in the heading's box, 13 glyphs or 104 pixels wide: x 301 to 404, y
    // 100 to 115. The count guards against an all-black screen, which would pass the box check.
    int32_t lit = 0;
    for (int32_t y = 0; y < 480; ++y) {
        for (int32_t x = 0; x < 640; ++x) {
            if (PixelOf(lost_screen, x, y) == 0) continue;
            EXPECT_TRUE(x >= 301 && x < 301 + 13 * 8 && y >= 100 && y < 116) << x << "," << y;
            ++lit;
        }
    }
    EXPECT_GT(lit, 0) << "the heading is drawn";
}

// The first tick of play runs the checkpoint script and wins. Escape then has to end the game
// completely: CurrentLevel is back at 0 and Continue is disabled, so the finished level cannot be
// resumed.
TEST_F(GameMainTest, WinningTheLastLevelReturnsToTheMenuWithContinueDisabled) {
    LevelOptions level;
    level.checkpoint_script = "n";  // the player starts inside checkpoint 1
    WriteLevel(level);
    int32_t won = -1, after = -1, continue_disabled = -1, level_after = -1;

    headless::PushClick(kNewGameX, kNewGameY);
    headless::PushKey(platform::KeyEscape);
    headless::PushTicks(1);
    Record(&won);
    headless::PushKey(platform::KeyEscape);
    Record(&after);
    Do([&] {
        continue_disabled = Buttons[kContinueButton].Disabled;
        level_after = CurrentLevel;
    });
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(won, Won);
    EXPECT_EQ(after, Menu);
    EXPECT_EQ(continue_disabled, 1);
    EXPECT_EQ(level_after, 0);
}

TEST_F(GameMainTest, MissingLevelFileGivesTheBlackScreenThroughEachPath) {
    struct Case {
        const char* path;
        bool logged;
    };
    // All three paths end in LoadFailed with level 0, but only New game writes the error to the
    // log. The lines are counted, so a second copy fails the test as well.
    const Case cases[] = {{"new game", true}, {"escape in the menu", false}, {"escape after a win", false}};
    for (const Case& c : cases) {
        SetUp();
        const std::string path = c.path;
        int32_t failed = -1, menu = -1, level = -1;
        std::vector<uint8_t> black;
        if (path == "new game") {
            headless::PushClick(kNewGameX, kNewGameY);
        } else if (path == "escape in the menu") {
            headless::PushKey(platform::KeyEscape);
        } else {
            // Setting the state by hand reaches the win screen without a level file, which a real
            // win would need.
            Do([] { GameState = Won; });
            headless::PushKey(platform::KeyEscape);
        }
        Record(&failed);
        Do([&] { level = CurrentLevel; });
        Snapshot(&black);
        headless::PushKey(platform::KeyEscape);
        Record(&menu);
        EXPECT_EQ(Run(), 0) << c.path;
        EXPECT_EQ(failed, LoadFailed) << c.path;
        EXPECT_EQ(level, 0) << c.path;
        EXPECT_EQ(menu, Menu) << c.path;
        ASSERT_FALSE(black.empty());
        EXPECT_TRUE(std::all_of(black.begin(), black.end(), [](uint8_t b) { return b == 0; })) << c.path;
        const std::vector<std::string> log = Log();
        const std::string line = " loadmir oblom ret=" + std::to_string(kLevelCannotOpen);
        EXPECT_EQ(std::count(log.begin(), log.end(), line), c.logged ? 1 : 0) << c.path;
        TearDown();
    }
}

// Compares the help screen pixel by pixel with a frame the test builds from the font file's bytes
// and the expected lines of text.
class HelpScreenTest : public GameMainTest {
protected:
    std::string Font() { return ReadFile(dir_.Path() + "/font_1.dat"); }
    // Converted to Windows-1251 because the font has one glyph per byte; in UTF-8 each Cyrillic
    // letter would take two.
    static std::string Hint() {
        return Cp1251(u8"Используйте кнопки \"вверх\" и \"вниз\" или колёсико мыши для прокрутки ").data();
    }
    // The document starts with two version lines that are not in the file, so line k is file[k -
    // 2] with a space added. With 17 file lines the last k is 18, which reads file[16].
    static std::string DocumentLine(const std::vector<std::string>& file, int k) {
        if (k == 0) return "Current version - Zelvar(ver 0.889) build Jun  7 2009 18:21:19";
        if (k == 1) return "AI data from DLL:tovik (ver 0.05) build May  4 2009 18:55:24";
        return file[k - 2] + " ";
    }
};

// 17 file lines and the two version lines make 19 x 16 = 304 pixels. The text area is 320 high, so
// there is nothing to scroll and each input must leave the picture unchanged.
TEST_F(HelpScreenTest, NineteenLinesStandStillWhateverKeysAndWheelDo) {
    const std::vector<std::string> file = NumberedHelpLines(17);
    WriteHelpFile(dir_.Path(), file);
    std::vector<uint8_t> first, moved;
    headless::PushKey(platform::KeyF1);
    Snapshot(&first);
    headless::PushKey(platform::KeyDown);
    // The wheel delta sits in the upper 16 bits and is signed: 0xFF88 is -120, one notch towards
    // the user.
    headless::PushMessage(platform::MsgMouseWheel, 0xFF88u << 16);
    headless::PushKey(platform::KeyUp);
    headless::PushKey(platform::KeyDown);
    Snapshot(&moved);
    EXPECT_EQ(Run(), 0);

    ExpectedFrame expected;
    const std::string font = Font();
    for (int k = 0; k < 19; ++k) expected.Text(font, 0, 16 * k, DocumentLine(file, k), TextColour);
    expected.Text(font, 1, 336, Hint(), HintColour);
    ASSERT_FALSE(first.empty());
    // Row 351 is the last row of the hint, which starts at 336. The comparison stops there and
    // leaves out the back button further down.
    EXPECT_EQ(FirstDifference(first.data(), headless::Pitch(), expected, 0, 351), "");
    EXPECT_EQ(moved, first);
}

// 28 file lines and two version lines make 480 pixels, more than the 320 on show, so the text
// scrolls. Two presses of Down move it by 8 pixels, 4 for each.
TEST_F(HelpScreenTest, ThirtyLinesScrolledEightPixels) {
    const std::vector<std::string> file = NumberedHelpLines(28);
    WriteHelpFile(dir_.Path(), file);
    std::vector<uint8_t> screen;
    headless::PushKey(platform::KeyF1);
    headless::PushKey(platform::KeyDown);
    headless::PushKey(platform::KeyDown);
    Snapshot(&screen);
    headless::PushKey(platform::KeyEscape);
    headless::PushKey(platform::KeyF1);
    int32_t scroll_kept = -1;
    Do([&] { scroll_kept = HelpDocument.ScrollY; });
    EXPECT_EQ(Run(), 0);

    ExpectedFrame expected;
    const std::string font = Font();
    expected.Text(font, 0, 0, DocumentLine(file, 0), TextColour, 8, 15, 8);
    for (int i = 1; i < 20; ++i) expected.Text(font, 0, 16 * i - 8, DocumentLine(file, i), TextColour);
    expected.Text(font, 0, 312, DocumentLine(file, 20), TextColour, 0, 7);
    expected.Text(font, 1, 336, Hint(), HintColour);
    ASSERT_FALSE(screen.empty());
    EXPECT_EQ(FirstDifference(screen.data(), headless::Pitch(), expected, 0, 351), "");
    EXPECT_EQ(PixelOf(screen, 600, 470), kFace) << "the back button";
    EXPECT_EQ(scroll_kept, 8);
}

// Continue is enabled first on purpose: only then does a 0 after No show that the earlier value
// came back, as the button is disabled while the question is up.
TEST_F(GameMainTest, ExitConfirmationNoRestoresContinueAndYesCloses) {
    WriteLevel(LevelOptions{});
    int32_t disabled_during = -1, restored = -1, quit_after_no = -1;
    std::vector<uint8_t> panel;
    headless::PushClick(kNewGameX, kNewGameY);  // Continue enabled
    headless::PushClick(kExitX, kExitY);
    Snapshot(&panel);
    Do([&] { disabled_during = Buttons[kContinueButton].Disabled; });
    headless::PushClick(kNoX, kNoY);
    Do([&] {
        restored = Buttons[kContinueButton].Disabled;
        quit_after_no = QuitRequested;
    });
    headless::PushClick(kExitX, kExitY);
    headless::PushClick(kYesX, kYesY);
    headless::PushKey(platform::KeyF1);  // never handled: the window is closing
    EXPECT_EQ(Run(), 0);

    EXPECT_EQ(disabled_during, 1);
    EXPECT_EQ(restored, 0);
    EXPECT_EQ(quit_after_no, 0);
    ASSERT_FALSE(panel.empty());
    EXPECT_EQ(PixelOf(panel, 470, 260), kFace) << "the panel";
    EXPECT_EQ(PixelOf(panel, 240, 55), 0) << "the table turned black";
    // F1 was queued after Yes; had it been handled, the state would be Help.
    EXPECT_EQ(GameState, Menu);
    EXPECT_EQ(LastLogLines(3), kEndLines);
}

// The right and bottom coordinates still belong to the button, so it takes clicks on 101 x 21
// pixels: x = 200 opens the help and x = 201 does nothing.
TEST_F(GameMainTest, ClicksOnTheRightAndBottomEdgesHitTheButton) {
    struct Case {
        int32_t x, y;
        int32_t state;
    };
    // "Справка" spans 100..200 x 100..120.
    for (const Case& c : {Case{200, 110, Help}, Case{150, 120, Help}, Case{201, 110, Menu}, Case{150, 121, Menu}}) {
        SetUp();
        int32_t state = -1;
        headless::PushClick(c.x, c.y);
        Record(&state);
        EXPECT_EQ(Run(), 0);
        EXPECT_EQ(state, c.state) << c.x << "," << c.y;
        TearDown();
    }
}

TEST_F(GameMainTest, OverlappingButtonsTheLowerIndexWins) {
    int32_t state = -1, shown = -1;
    int32_t highlighted[2] = {-1, -1};
    // "Выход" grows over "Справка".
    Do([] {
        // The label is copied first, because Set works on the same button that the text comes
        // from.
        const std::string label = Buttons[1].Label;
        Buttons[1].Set(2, 90, 90, 210, 160, label.c_str(), 0, 0, Menu);
    });
    // (150, 110) now lies inside both buttons. Hovering and clicking are tested apart, and both
    // must pick button 0 alone.
    headless::PushMouseMove(150, 110);
    Do([&] {
        highlighted[0] = Buttons[0].Highlighted;
        highlighted[1] = Buttons[1].Highlighted;
    });
    headless::PushClick(150, 110);
    Record(&state);
    Do([&] { shown = ExitConfirmShown; });
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(highlighted[0], 1);
    EXPECT_EQ(highlighted[1], 0);
    EXPECT_EQ(state, Help);
    EXPECT_EQ(shown, 0);
}

// A failed start also returns 0, so the exit code tells nothing; the short log and the message box
// are the evidence. None of the shutdown lines appear.
TEST_F(GameMainTest, MissingFontShowsItsPathAndEndsAfterTheFirstLine) {
    std::remove((dir_.Path() + "/font_1.dat").c_str());
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(Log(), std::vector<std::string>{"start log"});
    ASSERT_EQ(headless::MessageBoxes().size(), 1u);
    EXPECT_EQ(headless::MessageBoxes()[0].text, dir_.Path() + "/font_1.dat");
    EXPECT_EQ(headless::MessageBoxes()[0].caption, "font file not found");
}

TEST_F(GameMainTest, WrongBotModuleVersionStopsTheStart) {
    for (int32_t (*version)() : {VersionTooOld, VersionTooNew}) {
        SetUp();
        // Set after SetUp, which resets the program's globals. The check comes after the font is
        // loaded, so the log already has two lines when it fails.
        BotInterfaceVersion = version;
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(Run(), 0);
        const std::string terminal = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(Log(), (std::vector<std::string>{"start log", "load font passed",
                                                   "load bot AI - FAILED!!! wrong DLL version!!"}))
            << version();
        // The whole captured text is compared, so nothing else may be printed to the terminal
        // during the failed start.
        EXPECT_EQ(terminal, "Zelvar cannot start: its bot module (libtovik.so) has version " +
                                std::to_string(version()) + ", the game needs 300.\n");
        TearDown();
    }
}

// A step logs its line only once it has succeeded, so the last line names the step before the
// failure. Two pairs of steps share a line because nothing is logged between them: RegisterClass
// with CreateWindow, and DisplayMode with SurfaceCreate.
TEST_F(GameMainTest, FailingSetUpStepEndsTheLogAtTheLastLineReached) {
    struct Case {
        headless::Step step;
        const char* last_line;
    };
    const Case cases[] = {
        {headless::Step::RegisterClass, "bot's AI dll check - passed"},
        {headless::Step::CreateWindow, "bot's AI dll check - passed"},
        {headless::Step::DisplayCreate, "inside WM-CREATE"},
        {headless::Step::CooperativeLevel, "DirectDrawCreate passed"},
        {headless::Step::DisplayMode, "SetCooperativeLevel passed"},
        {headless::Step::SurfaceCreate, "SetCooperativeLevel passed"},
    };
    for (const Case& c : cases) {
        SetUp();
        headless::FailStep(c.step);
        EXPECT_EQ(Run(), 0) << c.last_line;
        const std::vector<std::string> log = Log();
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.back(), c.last_line);
        EXPECT_EQ(std::count(log.begin(), log.end(), "theend"), 0);
        EXPECT_FALSE(headless::TimerRunning());
        TearDown();
    }
}

// Unlike a failed set-up step, this goes through the full shutdown: start-up is logged up to
// "GameInit passed" and the three end lines follow. The queued F1 has no effect, as the program
// closes before a frame is presented.
TEST_F(GameMainTest, MissingHelpFileClosesTheProgramRightAfterStartUp) {
    std::remove((dir_.Path() + "/g_help.dat").c_str());
    headless::PushKey(platform::KeyF1);
    EXPECT_EQ(Run(), 0);
    std::vector<std::string> expected(kStartLines.begin(), kStartLines.end() - 1);  // no frame is drawn
    expected.insert(expected.end(), kEndLines.begin(), kEndLines.end());
    EXPECT_EQ(Log(), expected);
    EXPECT_EQ(headless::PresentedFrames(), 0);
}

}  // namespace
