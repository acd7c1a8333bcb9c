#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "base/cp1251.h"
#include "platform/platform_headless.h"
#include "render/font.h"
#include "render/frame_buffer.h"
#include "game/button_drawing.h"
#include "game/menu.h"
#include "game/screens.h"
#include "shell/window_proc.h"
#include "shell_test_files.h"
#include "sim/random.h"
#include "world/game_state.h"
#include "world/world.h"

namespace {

// Expected 16-bit pixels, spelled out here instead of taken from the drawing code, so that a
// changed shade there fails the tests.
constexpr uint16_t kFace = 0x1111;
constexpr uint16_t kHighlightedFace = 0xFBF7;
constexpr uint16_t kLightBevel = 0xE71C;
constexpr uint16_t kDarkBevel = 0x43B3;

class MenuTest : public ::testing::Test {
protected:
    // The order matters: the font file is copied before it is read back and loaded, and
    // SetUpButtons fills the table after ResetMenu. Tests that don't set GameState rely on these
    // resets leaving it at Menu.
    void SetUp() override {
        ResetWorld();
        ResetGameState();
        ResetMenu();
        headless::Reset();
        CopyShippedFont(dir_.Path());
        font_bytes_ = ReadFile(dir_.Path() + "/font_1.dat");
        GameFont = new BitmapFont("font_1.dat");
        SetUpButtons();
        frame_.assign(kVideoBufferBytes, 0);
    }
    void TearDown() override {
        // The fixture owns the global font; clearing the pointer keeps later code from reaching
        // the deleted object.
        delete GameFont;
        GameFont = nullptr;
        ResetMenu();
    }

    uint8_t* Frame() { return frame_.data(); }
    uint16_t Pixel(int32_t x, int32_t y) { return LoadPixel(frame_.data(), kFramePitch, x, y); }
    void ClearFrame() { std::fill(frame_.begin(), frame_.end(), 0); }

    // Returns the flags of the whole table in index order, so one comparison also catches a button
    // that changed when it should not have.
    std::vector<int32_t> Highlights() {
        std::vector<int32_t> h;
        for (const Button& b : Buttons) h.push_back(b.Highlighted);
        return h;
    }

    TempWorkDir dir_;
    // Raw bytes of the font file, from which ExpectedFrame draws its text, while the screens under
    // test use GameFont.
    std::string font_bytes_;
    std::vector<uint8_t> frame_;
};

TEST_F(MenuTest, ButtonFaceFollowsDisabledThenHighlighted) {
    struct Case {
        int32_t disabled;
        int32_t highlighted;
        uint16_t face;
    };
    // Disabled outranks highlighted: the pair 1, 1 expects the same black face as 1, 0.
    for (const Case& c : {Case{0, 0, kFace}, Case{0, 1, kHighlightedFace}, Case{1, 0, 0}, Case{1, 1, 0}}) {
        ClearFrame();
        StorePixel(Frame(), kFramePitch, 60, 30, 0x1234);  // a black face must overwrite this
        Button b{};
        b.Set(1, 10, 10, 100, 40, "", c.highlighted, c.disabled, Menu);
        // DrawButton answers 0 when it has drawn and 1 when the button belongs to another screen.
        EXPECT_EQ(DrawButton(b, Frame(), kFramePitch), 0);
        EXPECT_EQ(Pixel(60, 30), c.face) << "disabled " << c.disabled << " highlighted " << c.highlighted;
    }
}

TEST_F(MenuTest, ButtonBevelLightTopLeftDarkBottomRightWithLabelInside) {
    Button b{};
    b.Set(1, 10, 20, 100, 50, "Ab", 0, 0, Menu);
    ASSERT_EQ(DrawButton(b, Frame(), kFramePitch), 0);

    ExpectedFrame expected;
    // Right and bottom edges belong to the button, hence <=: this one covers 91 by 31 pixels.
    for (int y = 20; y <= 50; ++y) {
        for (int x = 10; x <= 100; ++x) expected.pixels[y * 640 + x] = kFace;
    }
    for (int y = 20; y <= 50; ++y) {
        expected.pixels[y * 640 + 10] = kLightBevel;
        expected.pixels[y * 640 + 100] = kDarkBevel;
    }
    for (int x = 10; x <= 100; ++x) {
        expected.pixels[20 * 640 + x] = kLightBevel;
        expected.pixels[50 * 640 + x] = kDarkBevel;
    }
    // The label starts two pixels in from the left and top edges: 10 + 2 and 20 + 2.
    expected.Text(font_bytes_, 12, 22, "Ab", TextColour);
    // An empty string means that no pixel differs in rows 0 to 479, so stray drawing outside the
    // button is caught too.
    EXPECT_EQ(FirstDifference(Frame(), kFramePitch, expected, 0, 479), "");
    // The later lines win the corners: top-right light, bottom-left dark.
    EXPECT_EQ(Pixel(100, 20), kLightBevel);
    EXPECT_EQ(Pixel(10, 50), kDarkBevel);
}

TEST_F(MenuTest, ButtonOfAnotherScreenIsNotDrawn) {
    GameState = Help;
    Button b{};
    b.Set(1, 10, 10, 100, 40, "x", 0, 0, Menu);
    EXPECT_EQ(DrawButton(b, Frame(), kFramePitch), 1);
    // Compared with a blank frame: a refused button must leave no pixel behind.
    EXPECT_EQ(FirstDifference(Frame(), kFramePitch, ExpectedFrame{}, 0, 479), "");
}

TEST_F(MenuTest, TableHoldsTheEightButtonsWithCountSix) {
    // The count leaves out entries 6 and 7, the two answers of the exit confirmation, which share
    // the table but are hovered only while it is open.
    EXPECT_EQ(ButtonCount, 6);
    EXPECT_STREQ(Buttons[4].Label, Cp1251(u8"Новая игра").data());
    EXPECT_STREQ(Buttons[7].Label, "   HET");
    EXPECT_EQ(Buttons[kContinueButton].Disabled, 1);
    EXPECT_EQ(Buttons[2].OwnerState, Help);
    // Edges are inclusive, so 639 and 479 are the last column and row of a 640 by 480 frame.
    EXPECT_EQ((std::vector<int32_t>{Buttons[2].Left, Buttons[2].Top, Buttons[2].Right, Buttons[2].Bottom}),
              (std::vector<int32_t>{480, 450, 639, 479}));
}

TEST_F(MenuTest, HoverMarksOnlyTheFirstButtonOfThisScreenUnderThePoint) {
    struct Case {
        int32_t state;
        int32_t x, y;
        int highlighted;  // index, or -1 for none
    };
    const Case cases[] = {
        {Menu, 150, 110, 0},   // "Справка"
        {Menu, 200, 120, 0},   // its bottom-right corner
        {Menu, 201, 120, -1},  // one pixel right of it
        {Menu, 300, 200, 3},   // the intro's corner
        {Help, 150, 110, -1},  // a menu button on the help screen
        {Help, 639, 479, 2},
    };
    for (const Case& c : cases) {
        GameState = c.state;
        // Every flag starts at 1, so the test fails unless UpdateHover actively clears the buttons
        // that are not under the point. Starting from 0 would hide a missing reset.
        for (Button& b : Buttons) b.Highlighted = 1;
        UpdateHover(c.x, c.y);
        std::vector<int32_t> expected(8, 0);
        if (c.highlighted >= 0) expected[c.highlighted] = 1;
        expected[6] = expected[7] = 1;  // the answers belong to the confirmation alone
        EXPECT_EQ(Highlights(), expected) << "state " << c.state << " at " << c.x << "," << c.y;
    }
}

TEST_F(MenuTest, OverlappingButtonsTheLowerIndexWinsHoverAndClick) {
    // The enlarged button 1 and button 0 both contain (150, 110), so only the search order decides
    // between them.
    Buttons[1].Set(2, 50, 50, 300, 300, "exit", 0, 0, Menu);  // now covers "Справка" and more
    UpdateHover(150, 110);
    EXPECT_EQ(Buttons[0].Highlighted, 1);
    EXPECT_EQ(Buttons[1].Highlighted, 0);
    // Help with no confirmation open shows that button 0 acted and the click did not go on to
    // button 1.
    ClickAt(150, 110);
    EXPECT_EQ(GameState, Help);
    EXPECT_EQ(ExitConfirmShown, 0);
}

TEST_F(MenuTest, ClickRunsTheActionOfTheButtonUnderThePoint) {
    struct Case {
        const char* what;
        int32_t state;
        int32_t x, y;
        int32_t continue_disabled;
        int32_t level;
        int32_t expected_state;
    };
    // The help button's edges at x = 200 and y = 120 still count as hits, while 201 and 121 miss.
    // Continue needs both its Disabled flag at 0 and a non-zero CurrentLevel; each condition is
    // broken alone before the case that reaches Play.
    const Case cases[] = {
        {"help button", Menu, 100, 100, 1, 0, Help},
        {"help button's right edge", Menu, 200, 110, 1, 0, Help},
        {"help button's bottom edge", Menu, 150, 120, 1, 0, Help},
        {"right of the help button", Menu, 201, 110, 1, 0, Menu},
        {"below the help button", Menu, 150, 121, 1, 0, Menu},
        {"intro does nothing", Menu, 150, 190, 1, 0, Menu},
        {"back to menu", Help, 639, 479, 1, 0, Menu},
        {"menu button on the help screen", Help, 150, 110, 1, 0, Help},
        {"continue while disabled", Menu, 150, 50, 1, 1, Menu},
        {"continue with no level", Menu, 150, 50, 0, 0, Menu},
        {"continue", Menu, 150, 50, 0, 1, Play},
        {"no button in play", Play, 150, 110, 1, 0, Play},
    };
    for (const Case& c : cases) {
        // All three inputs are set in each round because the previous click may have changed
        // GameState.
        GameState = c.state;
        Buttons[kContinueButton].Disabled = c.continue_disabled;
        CurrentLevel = c.level;
        ClickAt(c.x, c.y);
        EXPECT_EQ(GameState, c.expected_state) << c.what;
        EXPECT_EQ(ExitConfirmShown, 0) << c.what;
    }
}

TEST_F(MenuTest, DisabledButtonsOtherThanContinueStillAct) {
    // ClickAt heeds Disabled for Continue, as the cases above show, but a disabled help button
    // still opens its screen.
    Buttons[0].Disabled = 1;
    ClickAt(150, 110);
    EXPECT_EQ(GameState, Help);
}

TEST_F(MenuTest, ExitConfirmationNoRestoresContinueAndEnablesTheRest) {
    // Both values are needed: opening the confirmation sets Continue's flag to 1 in either case,
    // so only the run with 0 shows that the old value comes back, and only the run with 1 shows
    // that it is not simply enabled.
    for (int32_t continue_disabled : {0, 1}) {
        ResetMenu();
        SetUpButtons();
        Buttons[kContinueButton].Disabled = continue_disabled;
        ClickAt(150, 140);  // "Выход"
        ASSERT_EQ(ExitConfirmShown, 1);
        // Opening the confirmation disables all six counted buttons, Continue included.
        for (int i = 0; i < 6; ++i) EXPECT_EQ(Buttons[i].Disabled, 1) << i;

        ClickAt(150, 110);  // "Справка" under the panel: nothing
        ClickAt(301, 170);  // just right of the yes-answer: nothing
        EXPECT_EQ(GameState, Menu);
        EXPECT_EQ(ExitConfirmShown, 1);
        EXPECT_EQ(QuitRequested, 0);

        ClickAt(450, 180);  // the no-answer's corner
        EXPECT_EQ(ExitConfirmShown, 0);
        // The first five end at 0 whatever they held before; Continue is checked apart because it
        // gets its saved value back.
        for (int i = 0; i < 5; ++i) EXPECT_EQ(Buttons[i].Disabled, 0) << i;
        EXPECT_EQ(Buttons[kContinueButton].Disabled, continue_disabled);
    }
}

TEST_F(MenuTest, ExitConfirmationYesClosesTheProgram) {
    ClickAt(150, 140);
    // This is the yes-answer's top-left corner, which counts as inside.
    ClickAt(230, 160);
    EXPECT_EQ(QuitRequested, 1);
    // Quitting leaves two traces: the QuitRequested flag and a close message waiting in the
    // platform's queue.
    platform::Message message{};
    ASSERT_TRUE(platform::PeekMessage(&message));
    EXPECT_EQ(message.kind, platform::MsgClose);
}

TEST_F(MenuTest, HoverDuringConfirmationTouchesOnlyTheAnswers) {
    ClickAt(150, 140);
    // Set by hand as a marker: it must survive all three hovers, though none of the points lies on
    // button 0. The points hit answer 6, then answer 7, then neither, and each move clears the
    // answer that was left.
    Buttons[0].Highlighted = 1;
    UpdateHover(240, 170);
    EXPECT_EQ(Highlights(), (std::vector<int32_t>{1, 0, 0, 0, 0, 0, 1, 0}));
    UpdateHover(400, 170);
    EXPECT_EQ(Highlights(), (std::vector<int32_t>{1, 0, 0, 0, 0, 0, 0, 1}));
    UpdateHover(10, 10);
    EXPECT_EQ(Highlights(), (std::vector<int32_t>{1, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(MenuTest, ConfirmationDrawsBlackTableAndPanelWithHoverColouredAnswers) {
    // Continue starts out disabled and would be black anyway; enabling it first makes its black
    // face below the work of the confirmation.
    Buttons[kContinueButton].Disabled = 0;
    ClickAt(150, 140);
    UpdateHover(240, 170);
    DrawMenuScreen(Frame(), kFramePitch);
    // The sampled spots lie clear of the panel, whose corner is at (220, 120): this one is left of
    // it, the Continue spot above it.
    EXPECT_EQ(Pixel(190, 115), 0) << "table buttons are black while the panel is up";
    EXPECT_EQ(Pixel(240, 55), 0) << "so is Continue";
    EXPECT_EQ(Pixel(470, 260), kFace) << "panel";
    EXPECT_EQ(Pixel(220, 120), kFace) << "panel corner";
    EXPECT_EQ(Pixel(295, 175), kHighlightedFace) << "hovered yes-answer";
    EXPECT_EQ(Pixel(445, 175), kFace) << "no-answer, although Disabled";
    EXPECT_EQ(Pixel(230, 160), kLightBevel);
    EXPECT_EQ(Pixel(450, 180), kDarkBevel);
}

TEST_F(MenuTest, MenuShowsEnabledButtonsAndDisabledContinueBlack) {
    // Samples the same two spots as the confirmation test, now without the panel: the help button
    // has its normal face and Continue is black from its own flag.
    DrawMenuScreen(Frame(), kFramePitch);
    EXPECT_EQ(Pixel(190, 115), kFace);
    EXPECT_EQ(Pixel(240, 55), 0);
    EXPECT_EQ(Pixel(100, 40), kLightBevel);
    EXPECT_EQ(Pixel(500, 460), 0) << "the help screen's button is not drawn in the menu";
}

TEST_F(MenuTest, LostScreenShowsOnlyItsHeading) {
    GameState = Lost;
    DrawLostScreen(Frame(), kFramePitch);
    ExpectedFrame expected;
    expected.Text(font_bytes_, 301, 100, Cp1251(u8"Проигрыш!!!!!").data(), TextColour);
    // The whole frame is compared, so a button or backdrop speck drawn on this screen would fail
    // the test.
    EXPECT_EQ(FirstDifference(Frame(), kFramePitch, expected, 0, 479), "");
}

TEST_F(MenuTest, WonHeadingDependsOnTheLevel) {
    const std::string won = Cp1251(u8"Выиграш!!!!! вы прошли уровень ").data();
    const std::pair<int32_t, std::string> cases[] = {
        {0, Cp1251(u8"Вы начинаете новую игру").data()},
        {1, won + "1  " + Cp1251(u8"и завершили игру!!!").data()},  // the last level: two blanks
        {2, won + "2 "},
    };
    for (const auto& [level, heading] : cases) {
        // Without this the heading of the previous level could remain in the frame and spoil the
        // full comparison.
        ClearFrame();
        CurrentLevel = level;
        DrawWonScreen(Frame(), kFramePitch);
        ExpectedFrame expected;
        expected.Text(font_bytes_, 21, 100, heading, TextColour);
        EXPECT_EQ(FirstDifference(Frame(), kFramePitch, expected, 0, 479), "") << "level " << level;
    }
}

TEST_F(MenuTest, WonScreenShowsAtMostThirteenClosingLines) {
    CurrentLevel = 0;
    std::string text;
    // Twenty lines make 150 bytes plus the terminator, which ClosingText must be able to hold
    // because strcpy does not check.
    for (int k = 0; k < 20; ++k) text += "line " + std::to_string(k) + "\n";
    std::strcpy(ClosingText, text.c_str());
    DrawWonScreen(Frame(), kFramePitch);
    ExpectedFrame expected;
    expected.Text(font_bytes_, 21, 100, Cp1251(u8"Вы начинаете новую игру").data(), TextColour);
    for (int k = 0; k < 13; ++k) expected.Text(font_bytes_, 21, 120 + 16 * k, "line " + std::to_string(k), TextColour);
    EXPECT_EQ(FirstDifference(Frame(), kFramePitch, expected, 0, 479), "");
}

TEST_F(MenuTest, WonScreenDropsTextAfterTheLastLineFeedAndCutsWideLines) {
    CurrentLevel = 0;
    // From x = 21 there are 619 pixels to the right edge, so 200 letters overrun it once each
    // takes four pixels or more.
    const std::string wide(200, 'W');
    // Only a line feed completes a line: the last word has none after it and must not appear.
    std::strcpy(ClosingText, (wide + "\nunfinished").c_str());
    DrawWonScreen(Frame(), kFramePitch);
    ExpectedFrame expected;
    expected.Text(font_bytes_, 21, 100, Cp1251(u8"Вы начинаете новую игру").data(), TextColour);
    expected.Text(font_bytes_, 21, 120, wide, TextColour);
    EXPECT_EQ(FirstDifference(Frame(), kFramePitch, expected, 0, 479), "");
}

// Backdrop: cells are set by hand away from the 16 random specks of the step, whose
// places the generator's seed fixes; the test checks that none lands near them.
class BackdropTest : public MenuTest {
protected:
    // The cells used by the tests were placed to suit this seed; another one moves the specks and
    // may trip ExpectNoSpeckNear.
    static constexpr uint32_t kSeed = 4242;

    void SetUp() override {
        MenuTest::SetUp();
        std::memset(BackdropGrid, 0, sizeof BackdropGrid);
        // Draws the sixteen positions ahead of time in the order the step uses, x before y and
        // with the same remainders. Seeding again afterwards rewinds the generator, so
        // StepBackdrop draws these very numbers.
        SeedRandom(kSeed);
        for (int i = 0; i < 16; ++i) {
            const int32_t x = NextRandom() % 639;
            const int32_t y = NextRandom() % 479;
            specks_.push_back({x, y});
        }
        SeedRandom(kSeed);
    }

    // Returns a reference so that tests can both set and read a cell. Values used are 0 for empty,
    // 1 for a speck and 2 for a drop.
    uint8_t& Cell(int32_t x, int32_t y) { return BackdropGrid[y * 640 + x]; }

    // Guards a square of 8 cells to each side of the point. ASSERT_FALSE leaves only this helper,
    // so the calling test records the failure but runs on.
    void ExpectNoSpeckNear(int32_t x, int32_t y) {
        for (const auto& [sx, sy] : specks_) {
            ASSERT_FALSE(std::abs(sx - x) <= 8 && std::abs(sy - y) <= 8) << "speck at " << sx << "," << sy;
        }
    }

    std::vector<std::pair<int32_t, int32_t>> specks_;
};

TEST_F(BackdropTest, StepScattersSixteenSpecksFromTheGenerator) {
    StepBackdrop();
    for (const auto& [x, y] : specks_) {
        // The rules leave lone specks alone; only the clearing of row 405 removes one.
        if (y != 405) {
            EXPECT_EQ(Cell(x, y), 1) << x << "," << y;
        }
    }
}

TEST_F(BackdropTest, CapturedColumnTurnsToDropsAndFallsOneRow) {
    ExpectNoSpeckNear(300, 102);
    // Four specks stand on a drop at 104. The step turns the whole column 100 to 104 into drops,
    // then moves it down to 101 to 105, which empties the top cell.
    for (int32_t y = 100; y <= 103; ++y) Cell(300, y) = 1;
    Cell(300, 104) = 2;
    // Any non-zero cycle will do here: it rules out the sideways slide that happens at cycle 0.
    BackdropCycle = 7;
    StepBackdrop();
    EXPECT_EQ(Cell(300, 100), 0);
    for (int32_t y = 101; y <= 105; ++y) EXPECT_EQ(Cell(300, y), 2) << y;
    EXPECT_EQ(Cell(300, 106), 0);
}

TEST_F(BackdropTest, SurroundedSpeckClumpsIntoADrop) {
    ExpectNoSpeckNear(400, 150);
    // A cross of specks in which only the middle cell has neighbours on all four sides; the left
    // and right arms must stay specks.
    Cell(400, 150) = Cell(399, 150) = Cell(401, 150) = Cell(400, 149) = Cell(400, 151) = 1;
    BackdropCycle = 3;
    StepBackdrop();
    // The centre became a drop, captured the speck above it, and both fell one row.
    EXPECT_EQ(Cell(400, 149), 1);
    EXPECT_EQ(Cell(400, 150), 2);
    EXPECT_EQ(Cell(400, 151), 2);
    EXPECT_EQ(Cell(399, 150), 1);
    EXPECT_EQ(Cell(401, 150), 1);
}

TEST_F(BackdropTest, ColumnSlidesSidewaysOnlyWhenTheCycleIsZero) {
    for (int32_t cycle : {0, 1, 50}) {
        // The previous round left its specks in the grid and advanced the generator. Both must be
        // undone, or specks_ would no longer tell where the next ones land.
        std::memset(BackdropGrid, 0, sizeof BackdropGrid);
        SeedRandom(kSeed);
        ExpectNoSpeckNear(200, 52);
        for (int32_t y = 50; y <= 54; ++y) Cell(200, y) = 1;
        BackdropCycle = cycle;
        StepBackdrop();
        const bool slid = cycle == 0;
        EXPECT_EQ(Cell(200, 50), slid ? 0 : 1) << "cycle " << cycle;
        // The slide goes to the right: the middle of the column turns up at x = 201, and x = 199
        // stays empty at every cycle tried.
        EXPECT_EQ(Cell(201, 52), slid ? 1 : 0) << "cycle " << cycle;
        EXPECT_EQ(Cell(199, 52), 0) << "cycle " << cycle;
    }
}

TEST_F(BackdropTest, BottomRowIsClearedAndLowerRowsAreLeftAlone) {
    ExpectNoSpeckNear(100, 405);
    Cell(100, 405) = 1;
    Cell(100, 404) = 2;  // falls into the cleared row
    Cell(100, 420) = 2;  // below the animated area
    BackdropCycle = 1;
    StepBackdrop();
    EXPECT_EQ(Cell(100, 404), 0);
    // Row 405 is cleared before the drops fall: the speck there goes first, then the drop from 404
    // lands and stays until a later step.
    EXPECT_EQ(Cell(100, 405), 2);
    EXPECT_EQ(Cell(100, 420), 2);
    EXPECT_EQ(Cell(100, 421), 0);
}

TEST_F(BackdropTest, MenuFrameConsumesAStepRequestAndDrawsRowsDownTo405) {
    ExpectNoSpeckNear(500, 300);
    Cell(500, 300) = 2;
    Cell(20, 0) = 1;
    Cell(20, 405) = 1;  // cleared by the step
    Cell(30, 406) = 1;  // never drawn
    // The flag asks for one step; DrawMenuScreen carries it out before drawing and sets the flag
    // back to 0.
    BackdropStepDue = 1;
    BackdropCycle = 1;
    DrawMenuScreen(Frame(), kFramePitch);
    EXPECT_EQ(BackdropStepDue, 0);
    EXPECT_EQ(Pixel(500, 301), BackdropBrightColour) << "the drop fell before drawing";
    EXPECT_EQ(Pixel(500, 300), 0);
    EXPECT_EQ(Pixel(20, 0), BackdropDimColour);
    EXPECT_EQ(Pixel(20, 405), 0);
    EXPECT_EQ(Pixel(30, 406), 0);

    // Clearing matters: a bright pixel left over from the first frame would otherwise pass for a
    // fresh one. With no request pending, the drop must still be at row 301.
    ClearFrame();
    DrawMenuScreen(Frame(), kFramePitch);
    EXPECT_EQ(Pixel(500, 301), BackdropBrightColour) << "no request, no step";
}

TEST_F(BackdropTest, SeedingScattersSpecksInsideTheDrawnRangeOnly) {
    SeedBackdrop(777);
    int32_t set = 0;
    for (int32_t y = 0; y < 480; ++y) {
        for (int32_t x = 0; x < 640; ++x) {
            if (Cell(x, y) == 0) continue;
            ++set;
            EXPECT_EQ(Cell(x, y), 1);
            ASSERT_LT(x, 639);
            ASSERT_LT(y, 479);
        }
    }
    // The count is a range because several random draws can hit the same cell, which then counts
    // once.
    EXPECT_GT(set, 20000);
    EXPECT_LE(set, 50001);
    std::vector<uint8_t> first(BackdropGrid, BackdropGrid + sizeof BackdropGrid);
    // Emptied so that cells left by the first call cannot make the second grid match. The
    // generator has also moved on by now, so equality shows that SeedBackdrop does not depend on
    // its earlier position.
    std::memset(BackdropGrid, 0, sizeof BackdropGrid);
    SeedBackdrop(777);
    EXPECT_TRUE(std::equal(first.begin(), first.end(), BackdropGrid)) << "the tick count alone fixes the grid";
}

}  // namespace
