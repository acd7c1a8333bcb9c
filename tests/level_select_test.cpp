// The level-select screen: when the menu offers it, its navigation by keys, mouse and
// wheel, and a level started from it as the new-game button starts level 1, at the
// difficulty chosen then; and the menu's look where nothing of it is offered.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/pad_layout.h"
#include "render/font.h"
#include "render/frame_buffer.h"
#include "save_game_fixture.h"
#include "game/level_select.h"
#include "game/reached_levels.h"
#include "game/screen_cues.h"
#include "game/settings_screen.h"
#include "world/button_table.h"
#include "world/difficulty.h"

namespace {

constexpr int32_t kButtonX = 150;
constexpr int32_t kButtonY = 280;

// Three levels in the folder (level 3 with 300 hit points, so the one started shows),
// the menu shown with nothing started.
class LevelSelectTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetShellState();
        SetUpButtons();
        for (int32_t level = 1; level <= 3; ++level) {
            LevelOptions options;
            options.player_hp = 100 * level;
            WriteFile(dir_.Path() + "/level" + std::to_string(level) + ".dat", ScrambledLines(LevelLines(options)));
        }
        SetUpLevelFiles();
        ASSERT_EQ(LastLevel, 3);
    }
    void TearDown() override {
        CloseLevelSelect();
        ResetReachedLevels();
        ResetLevelFiles();
        ResetMenu();
        ResetGameState();
        ResetWorld();
    }
    static void Click(int32_t x, int32_t y) { WindowProcedure(platform::MsgLButtonDown, 1, Point(x, y)); }
    static void MoveTo(int32_t x, int32_t y) { WindowProcedure(platform::MsgMouseMove, 0, Point(x, y)); }
    static uint32_t Point(int32_t x, int32_t y) {
        return static_cast<uint32_t>(x) | (static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16);
    }
    TempWorkDir dir_;
};

TEST_F(LevelSelectTest, OfferedOnceALevelBeyondTheFirstIsReached) {
    struct Case {
        std::vector<int32_t> reached;
        bool offered;
    };
    // Level 1 alone is the new game; a level whose file is gone is not offered.
    for (const Case& c : {Case{{}, false}, Case{{1}, false}, Case{{1, 7}, false}, Case{{2}, true}, Case{{1, 3}, true}}) {
        SetReachedLevels(c.reached);
        EXPECT_EQ(LevelSelectOffered(), c.offered) << c.reached.size();
        Click(kButtonX, kButtonY);
        EXPECT_EQ(LevelSelectShown, c.offered ? 1 : 0);
        CloseLevelSelect();
    }
}

TEST_F(LevelSelectTest, KeysChooseAndStartTheLevelAsANewGame) {
    SetReachedLevels({1, 2, 3});
    Click(kButtonX, kButtonY);
    ASSERT_EQ(LevelSelectShown, 1);
    EXPECT_EQ(PadLayoutOfScreen(kLevelSelectScreenNumber), platform::PadLayout::List);
    EXPECT_EQ(LevelSelectList.ChosenLevel(), 3);  // the furthest first
    Press(platform::KeyHome);
    EXPECT_EQ(LevelSelectList.ChosenLevel(), 1);
    Press(platform::KeyUp);
    EXPECT_EQ(LevelSelectList.ChosenLevel(), 1);
    Press(platform::KeyDown);
    Press('L');  // the load screen's key is this screen's now, and does nothing
    EXPECT_EQ(LevelSelectList.ChosenLevel(), 2);
    ChosenDifficulty = Difficulty::Hard;
    Press(platform::KeyReturn);
    EXPECT_EQ(LevelSelectShown, 0);
    EXPECT_EQ(CurrentLevel, 2);
    EXPECT_EQ(GameState, Menu);  // as after the new-game button
    EXPECT_EQ(Buttons[kContinueButton].Disabled, 0);
    EXPECT_EQ(LevelDifficulty, Difficulty::Hard);
    EXPECT_EQ(Actors[PlayerIndex].Hp, 200);
    Press(platform::KeyEscape);
    EXPECT_EQ(GameState, Play);
}

TEST_F(LevelSelectTest, EscapeGoesBackAndTheMouseChoosesAndStarts) {
    SetReachedLevels({1, 3});
    Click(kButtonX, kButtonY);
    Press(platform::KeyEscape);
    EXPECT_EQ(LevelSelectShown, 0);
    EXPECT_EQ(GameState, Menu);  // ESC closed the screen, it did not start a level
    EXPECT_EQ(CurrentLevel, 0);
    Click(kButtonX, kButtonY);
    MoveTo(100, 76);  // the first row
    EXPECT_EQ(LevelSelectList.ChosenLevel(), 1);
    MoveTo(100, 300);  // below the rows: the choice stays
    EXPECT_EQ(LevelSelectList.ChosenLevel(), 1);
    WindowProcedure(platform::MsgMouseWheel, static_cast<uint32_t>(-120) << 16, 0);  // nothing to scroll
    EXPECT_EQ(LevelSelectList.Top, 0);
    Click(100, 96);  // the second row: level 3
    EXPECT_EQ(CurrentLevel, 3);
    EXPECT_EQ(Actors[PlayerIndex].Hp, 300);
    EXPECT_EQ(LevelSelectShown, 0);
}

// The level_select key (V; the pad's left shoulder gives it) opens the screen where the
// button would, so the keyboard or the pad alone reach it; over the screen the settings
// key does not open the settings screen on top.
TEST_F(LevelSelectTest, ItsKeyOpensItWhereTheButtonWould) {
    SetReachedLevels({1});
    Press('V');
    EXPECT_EQ(LevelSelectShown, 0);  // nothing offered yet
    SetReachedLevels({1, 2});
    Press('V');
    ASSERT_EQ(LevelSelectShown, 1);
    Press(platform::KeyF10);
    EXPECT_EQ(SettingsScreenShown, 0);
    EXPECT_EQ(LevelSelectShown, 1);
    Press(platform::KeyEscape);
    RunButtonAction(2);  // "Выход": the question puts every way in to sleep
    Press('V');
    EXPECT_EQ(LevelSelectShown, 0);
}

TEST_F(LevelSelectTest, TheButtonSleepsUnderTheExitQuestion) {
    SetReachedLevels({2});
    RunButtonAction(2);  // "Выход"
    ASSERT_EQ(ExitConfirmShown, 1);
    Click(kButtonX, kButtonY);
    EXPECT_EQ(LevelSelectShown, 0);
}

// Nothing of the screen is drawn in a Normal game with no level offered; the
// difficulty's line shows away from Normal, in its own place under the button.
TEST_F(LevelSelectTest, WhatTheMenuShows) {
    CopyShippedFont(dir_.Path());
    BitmapFont font("font_1.dat");
    GameFont = &font;
    std::vector<uint8_t> frame(kFrameBytes, 0);
    const auto drawn_rows = [&] {
        std::vector<int32_t> rows;
        for (int32_t y = 0; y < kScreenHeight; ++y) {
            for (int32_t x = 0; x < kFramePitch; ++x) {
                if (frame[static_cast<std::size_t>(y * kFramePitch + x)] != 0) {
                    rows.push_back(y);
                    break;
                }
            }
        }
        return rows;
    };
    DrawLevelSelect(frame.data(), kFramePitch);
    EXPECT_TRUE(drawn_rows().empty());
    ChosenDifficulty = Difficulty::Easy;
    DrawLevelSelect(frame.data(), kFramePitch);
    std::vector<int32_t> rows = drawn_rows();
    ASSERT_FALSE(rows.empty());
    EXPECT_GE(rows.front(), 291);  // below the button, above the backdrop's end
    EXPECT_LE(rows.back(), 405);
    std::fill(frame.begin(), frame.end(), 0);
    ChosenDifficulty = Difficulty::Normal;
    SetReachedLevels({2});
    DrawLevelSelect(frame.data(), kFramePitch);
    rows = drawn_rows();
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front(), 270);
    EXPECT_EQ(rows.back(), 290);
    GameFont = nullptr;
}

}  // namespace
