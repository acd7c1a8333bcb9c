#include <gtest/gtest.h>

#include <vector>

#include "platform/platform_headless.h"
#include "game/menu.h"
#include "shell/window_proc.h"
#include "world/button_table.h"
#include "world/game_state.h"
#include "world/world.h"

namespace {

constexpr int32_t kHelp = 0, kExit = 1, kIntro = 3, kNewGame = 4, kContinue = 5;

class MenuHighlightTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetWorld();
        ResetGameState();
        ResetMenu();
        headless::Reset();
        SetUpButtons();
        GameState = Menu;
    }
    void TearDown() override { ResetMenu(); }

    static void Key(uint32_t key) {
        WindowProcedure(platform::MsgKeyDown, key, 0);
        WindowProcedure(platform::MsgKeyUp, key, 0);
    }
    // The highlighted buttons of all eight.
    static std::vector<int32_t> Lit() {
        std::vector<int32_t> lit;
        for (int32_t i = 0; i < kButtonCapacity; ++i) {
            if (Buttons[i].Highlighted == 1) lit.push_back(i);
        }
        return lit;
    }
    using Lits = std::vector<int32_t>;
};

TEST_F(MenuHighlightTest, ArrowsWalkTheEnabledButtonsTopToBottomAndStopAtTheEnds) {
    EXPECT_EQ(Lit(), Lits{}) << "nothing lit until a key is used, as before";
    struct Step {
        uint32_t key;
        Lits lit;
    };
    // Continue is disabled before a game: the walk starts on the new game.
    const Step steps[] = {
        {platform::KeyDown, {kNewGame}}, {platform::KeyDown, {kHelp}},   {platform::KeyRight, {kExit}},
        {platform::KeyDown, {kIntro}},   {platform::KeyDown, {kIntro}},  {platform::KeyUp, {kExit}},
        {platform::KeyLeft, {kHelp}},    {platform::KeyUp, {kNewGame}},  {platform::KeyUp, {kNewGame}},
    };
    for (const Step& s : steps) {
        Key(s.key);
        EXPECT_EQ(Lit(), s.lit) << "after key " << s.key;
    }
    EXPECT_EQ(GameState, Menu);
}

TEST_F(MenuHighlightTest, TheFirstEnabledButtonIsWhereTheKeysStart) {
    Buttons[kContinue].Disabled = 0;
    Key(platform::KeyUp);
    EXPECT_EQ(Lit(), Lits{kContinue});

    // The mouse moves the same highlight: the keys go on from where it left it.
    UpdateHover(150, 110);
    EXPECT_EQ(Lit(), Lits{kHelp});
    Key(platform::KeyDown);
    EXPECT_EQ(Lit(), Lits{kExit});
    // A disabled button under the mouse is no place to start from: the keys start over.
    Buttons[kContinue].Disabled = 1;
    UpdateHover(150, 50);
    Key(platform::KeyDown);
    EXPECT_EQ(Lit(), Lits{kNewGame});
}

TEST_F(MenuHighlightTest, ReturnLightsFirstThenPresses) {
    Key(platform::KeyReturn);
    EXPECT_EQ(Lit(), Lits{kNewGame});
    EXPECT_EQ(GameState, Menu) << "the first Return only shows where the keys are";
    Key(platform::KeyDown);
    Key(platform::KeyReturn);
    EXPECT_EQ(GameState, Help);
    EXPECT_EQ(Lit(), Lits{}) << "a screen left by a key starts afresh when the menu comes back";
    Key(platform::KeyEscape);
    EXPECT_EQ(GameState, Menu);
    Key(platform::KeyReturn);
    EXPECT_EQ(Lit(), Lits{kNewGame});
}

TEST_F(MenuHighlightTest, ExitConfirmationIsAnsweredWithTheKeys) {
    UpdateHover(150, 140);  // the mouse on "Выход", then the keys press it
    Key(platform::KeyReturn);
    ASSERT_EQ(ExitConfirmShown, 1);
    Key(platform::KeyDown);  // table buttons are disabled now: only the answers are reachable
    EXPECT_EQ(Lit(), (Lits{kExit, kExitYesButton}));
    Key(platform::KeyRight);
    EXPECT_EQ(Lit(), (Lits{kExit, kExitNoButton}));
    Key(platform::KeyReturn);  // "НЕТ"
    EXPECT_EQ(ExitConfirmShown, 0);
    EXPECT_EQ(Buttons[kContinue].Disabled, 1) << "Continue as it was before";
    EXPECT_EQ(Buttons[kNewGame].Disabled, 0);
    EXPECT_EQ(QuitRequested, 0);

    Key(platform::KeyReturn);  // "Выход" again, still lit
    ASSERT_EQ(ExitConfirmShown, 1);
    Key(platform::KeyReturn);  // lights "ДА"
    EXPECT_EQ(QuitRequested, 0);
    Key(platform::KeyReturn);
    EXPECT_NE(QuitRequested, 0);
}

}  // namespace
