// The platform never reads the game: the game tells it, on every pass, whether the
// pointer is captured and how the pad's buttons act on the screen shown.
#include <gtest/gtest.h>

#include <functional>
#include <list>
#include <vector>

#include "platform/platform_headless.h"
#include "shell/game_main.h"
#include "shell_test_files.h"
#include "world/game_state.h"

namespace {

using platform::Key;
using platform::PadLayout;

struct Told {
    int32_t state;
    bool captured;
    PadLayout layout;
    int32_t screen;
};

class ScreenCuesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGameProgram();
        headless::Reset();
        CopyShippedFont(dir_.Path());
        WriteHelpFile(dir_.Path(), NumberedHelpLines(3));
        WriteLevelFile(dir_.Path(), LevelOptions{});
    }
    void TearDown() override {
        ResetGameProgram();
        headless::Reset();
    }
    // After the next frame: what the platform was told, beside the screen shown.
    void NoteAfterFrame() {
        headless::PushIdle();
        actions_.push_back([this] {
            told_.push_back({GameState, headless::PointerCaptured(), headless::PadLayoutShown(),
                             headless::PadScreenShown()});
        });
        headless::PushAction([](void* f) { (*static_cast<std::function<void()>*>(f))(); }, &actions_.back());
    }

    TempWorkDir dir_;
    std::list<std::function<void()>> actions_;
    std::vector<Told> told_;
};

TEST_F(ScreenCuesTest, ThePlatformIsToldThePointerAndThePadLayoutOfEachScreen) {
    NoteAfterFrame();
    headless::PushKey(Key::KeyEscape);  // the menu starts level 1: play
    NoteAfterFrame();
    headless::PushKey(Key::KeyEscape);  // back to the menu
    NoteAfterFrame();
    headless::PushKey(Key::KeyF1);  // help
    NoteAfterFrame();
    ASSERT_EQ(GameMain(), 0);

    const Told expected[] = {{Menu, false, PadLayout::Menu, Menu},
                             {Play, true, PadLayout::Play, Play},
                             {Menu, false, PadLayout::Menu, Menu},
                             {Help, false, PadLayout::GoesBack, Help}};
    ASSERT_EQ(told_.size(), std::size(expected));
    for (std::size_t i = 0; i < told_.size(); ++i) {
        EXPECT_EQ(told_[i].state, expected[i].state) << i;
        EXPECT_EQ(told_[i].captured, expected[i].captured) << i;
        EXPECT_EQ(told_[i].layout, expected[i].layout) << i;
        EXPECT_EQ(told_[i].screen, expected[i].screen) << i;
    }
}

}  // namespace

namespace {

// The load screen is a screen of its own for the pad: arrows, ENTER and ESC.
TEST_F(ScreenCuesTest, TheLoadScreenHasTheListLayoutAndANumberOfItsOwn) {
    headless::PushKey('L');
    NoteAfterFrame();
    headless::PushKey(Key::KeyEscape);  // back to the menu
    NoteAfterFrame();
    ASSERT_EQ(GameMain(), 0);
    ASSERT_EQ(told_.size(), 2u);
    EXPECT_EQ(told_[0].layout, PadLayout::List);
    EXPECT_EQ(told_[0].screen, 100);
    EXPECT_EQ(told_[1].layout, PadLayout::Menu);
    EXPECT_EQ(told_[1].screen, Menu);
}

}  // namespace
