// The settings screen driven as the player drives it: by the keyboard alone, the mouse
// alone and the pad's keys alone, each change in use at once, a key captured with its
// conflicts, and on leaving only the changed values written into the file as it is then.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "audio/sound_settings.h"
#include "base/cp1251.h"
#include "config/settings_file.h"
#include "platform/platform_headless.h"
#include "render/frame_width.h"
#include "render/smooth_motion.h"
#include "render/view_options.h"
#include "game/frame_width_choice.h"
#include "game/screen_cues.h"
#include "game/settings_screen.h"
#include "shell/state_checksum.h"
#include "shell/window_proc.h"
#include "shell_reset.h"
#include "save_game_fixture.h"
#include "test_support.h"
#include "world/difficulty.h"

namespace {

constexpr int32_t kScancodeE = 8, kScancodeW = 26, kScancodeEscape = 41;
constexpr const char* kHandWritten = "# my own settings\n[video]\nscale = 2\n; and a note\n";

uint32_t At(int32_t x, int32_t y) { return platform::PackPoint(x, y); }
void Key(uint32_t key, uint32_t lparam = 0) { WindowProcedure(platform::MsgKeyDown, key, lparam); }
void Keys(std::initializer_list<uint32_t> keys) {
    for (const uint32_t k : keys) Key(k);
}
void Click(int32_t x, int32_t y) {
    WindowProcedure(platform::MsgMouseMove, 0, At(x, y));
    WindowProcedure(platform::MsgLButtonDown, 1, At(x, y));
    WindowProcedure(platform::MsgLButtonUp, 0, At(x, y));
}
// A row's middle on the screen.
int32_t RowY(int32_t row) { return kSettingsFirstRowY + row * kSettingsRowPixels + 5; }
int32_t TabX(int32_t tab) { return kSettingsTabLeft + tab * kSettingsTabWidth + 30; }

class SettingsScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        headless::Reset();
        ResetShellState();
        SetUpButtons();
        GameState = Menu;
        path_ = dir_.Path() + "/zelvar.ini";
        WriteFile(path_, kHandWritten);
        LoadSettings(path_);
        SmoothMotion = true;
    }
    void TearDown() override {
        CloseSettingsScreen();
        ResetSettings();
        SmoothMotion = true;
        ResetShellState();
    }
    std::string File() const { return ReadFile(path_); }

    TempWorkDir dir_;
    std::string path_;
};

TEST_F(SettingsScreenTest, KeysMoveBetweenPagesRowsAndKeySlots) {
    struct Case {
        const char* what;
        std::vector<uint32_t> keys;  // after F10
        int32_t page, row, slot;
    };
    using namespace platform;
    const Case cases[] = {
        {"opens on the tabs", {}, 0, -1, 0},
        {"left from the first page goes round", {KeyLeft}, 5, -1, 0},
        {"right on the tabs", {KeyRight, KeyRight}, 2, -1, 0},
        {"down into the rows, up stops at the tabs", {KeyDown, KeyDown, KeyUp, KeyUp, KeyUp}, 0, -1, 0},
        {"down stops at the last row", std::vector<uint32_t>(13, KeyDown), 0, 10, 0},
        {"Return on the tabs enters the rows", {KeyReturn}, 0, 0, 0},
        {"a page change keeps to the rows", {KeyDown, KeyDown, KeyDown, KeyPageDown}, 1, 0, 0},
        {"PageUp goes round", {KeyPageUp, KeyPageUp}, 4, -1, 0},
        {"End and Home", {KeyPageDown, KeyPageDown, KeyPageDown, KeyEnd}, 3, static_cast<int32_t>(kKeyActionCount), 0},
        {"a key row's second key", {KeyPageUp, KeyPageUp, KeyPageUp, KeyDown, KeyRight, KeyRight}, 3, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CloseSettingsScreen();
        Key(KeyF10);
        ASSERT_EQ(SettingsScreenShown, 1);
        for (const uint32_t k : c.keys) Key(k);
        EXPECT_EQ(SettingsScreen.Page, c.page);
        EXPECT_EQ(SettingsScreen.Row, c.row);
        EXPECT_EQ(SettingsScreen.Slot, c.slot);
        EXPECT_EQ(GameState, Menu);
    }
    // The Keys page scrolls to keep its chosen row shown.
    EXPECT_EQ(SettingsScreen.Top, 0);
    Key(KeyEnd);
    EXPECT_EQ(SettingsScreen.Top, static_cast<int32_t>(kKeyActionCount) + 1 - kSettingsRowsShown);
}

TEST_F(SettingsScreenTest, KeyboardChangesApplyAtOnceAndOnlyThoseAreWritten) {
    using namespace platform;
    const int32_t followed = headless::SettingsFollowed();
    Keys({KeyF10, KeyPageDown, KeyDown, KeyRight, KeyRight});  // the volume up two steps
    EXPECT_EQ(CurrentSoundSettings().volume, 90);
    EXPECT_EQ(CurrentSettings().audio_volume, 90);
    Keys({KeyPageDown, KeyRight});  // the sensitivity up a step
    EXPECT_DOUBLE_EQ(CurrentSettings().mouse_sensitivity, 1.1);
    EXPECT_GT(headless::SettingsFollowed(), followed);  // the platform's mouse follows
    Keys({KeyPageUp, KeyPageUp, KeyDown, KeyDown, KeyDown, KeyDown, KeyReturn});  // smooth motion off
    EXPECT_FALSE(SmoothMotion);
    EXPECT_FALSE(CurrentSettings().smooth_motion);
    EXPECT_EQ(File(), kHandWritten) << "nothing is written before the screen is left";

    // The player edits the file by hand meanwhile: that stays.
    WriteFile(path_, std::string(kHandWritten) + "[mouse]\ninvert = 1\n");
    Key(KeyEscape);
    EXPECT_EQ(SettingsScreenShown, 0);
    EXPECT_EQ(GameState, Menu);
    EXPECT_EQ(File(),
              "# my own settings\n[video]\nscale = 2\n; and a note\nsmooth_motion = 0\n[mouse]\ninvert = 1\n"
              "sensitivity = 1.1\n\n[audio]\nvolume = 90\n");
}

TEST_F(SettingsScreenTest, LeavingWithoutChangesWritesNothing) {
    std::remove(path_.c_str());
    LoadSettings(path_);
    Keys({platform::KeyF10, platform::KeyDown, platform::KeyRight, platform::KeyLeft});  // and back again
    Key(platform::KeyEscape);
    EXPECT_EQ(SettingsScreenShown, 0);
    // The value went there and back: the file has it as it is, and is made only now.
    EXPECT_EQ(File(), "[video]\nfullscreen = 1\n");
    std::remove(path_.c_str());
    Keys({platform::KeyF10, platform::KeyEscape});
    EXPECT_EQ(std::system(("test ! -e " + path_).c_str()), 0);
}

TEST_F(SettingsScreenTest, TheMouseAloneOpensChangesAndLeaves) {
    const Button& button = SettingsMenuButton();
    EXPECT_EQ(button.Left, 100);
    EXPECT_EQ(button.Top, 240);
    EXPECT_EQ(button.Right, 218);
    EXPECT_EQ(button.Bottom, 260);
    WindowProcedure(platform::MsgMouseMove, 0, At(150, 250));
    EXPECT_EQ(button.Highlighted, 1);
    Click(150, 250);
    ASSERT_EQ(SettingsScreenShown, 1);
    Click(TabX(2), kSettingsTabTop + 5);  // Мышь
    EXPECT_EQ(SettingsScreen.Page, 2);
    Click(kSettingsValueRight - 10, RowY(0));  // the sensitivity's right half: up
    Click(kSettingsValueRight - 10, RowY(0));
    Click(kSettingsValueLeft + 10, RowY(0));  // and its left half: down
    EXPECT_DOUBLE_EQ(CurrentSettings().mouse_sensitivity, 1.1);
    Click(kSettingsLabelLeft + 5, RowY(1));  // a label only chooses
    EXPECT_EQ(SettingsScreen.Row, 1);
    EXPECT_FALSE(CurrentSettings().mouse_invert);
    Click(kSettingsValueLeft + 30, RowY(1));  // a toggle's value flips it
    EXPECT_TRUE(CurrentSettings().mouse_invert);
    // The preview turns by the mouse's movement, the sensitivity and the invert.
    const int32_t before = SettingsScreen.PreviewDegrees;
    WindowProcedure(platform::MsgMouseMove, 0, At(kSettingsValueLeft + 30 + 20, 300));
    EXPECT_EQ(SettingsScreen.PreviewDegrees, (before + 360 - 22) % 360);
    WindowProcedure(platform::MsgMouseWheel, static_cast<uint32_t>(120) << 16, At(300, 300));
    EXPECT_EQ(SettingsScreen.Row, 0);
    Click(kSettingsBackLeft + 5, kSettingsBackTop + 5);
    EXPECT_EQ(SettingsScreenShown, 0);
    EXPECT_NE(File().find("[mouse]\nsensitivity = 1.1\ninvert = 1\n"), std::string::npos) << File();
}

TEST_F(SettingsScreenTest, ThePadsKeysAloneReachEveryRowAndThePadSeesAList) {
    // The pad gives F10 (X) in the menu, arrows, ENTER (A) and ESC (B) on the screen.
    TellPlatformTheScreen();
    EXPECT_EQ(headless::PadLayoutShown(), platform::PadLayout::Menu);
    Key(platform::KeyF10);
    TellPlatformTheScreen();
    EXPECT_EQ(headless::PadLayoutShown(), platform::PadLayout::List);
    EXPECT_EQ(headless::PadScreenShown(), kSettingsScreenNumber);
    using namespace platform;
    Keys({KeyLeft, KeyDown, KeyReturn});  // Игра: pause on focus loss on
    EXPECT_TRUE(CurrentSettings().pause_on_focus_loss);
    Keys({KeyUp, KeyLeft, KeyDown, KeyDown, KeyDown, KeyDown, KeyDown, KeyRight});  // Геймпад: fire on by one
    EXPECT_EQ(CurrentSettings().pad_fire, PadNone);
    Key(KeyEscape);
    EXPECT_EQ(SettingsScreenShown, 0);
    TellPlatformTheScreen();
    EXPECT_EQ(headless::PadLayoutShown(), platform::PadLayout::Menu);
    EXPECT_NE(File().find("[game]\npause_on_focus_loss = 1\n"), std::string::npos) << File();
    EXPECT_NE(File().find("[pad]\nfire = none\n"), std::string::npos) << File();
}

TEST_F(SettingsScreenTest, ACapturedKeyIsBoundSwappedOrRefusedAndEscCancels) {
    using namespace platform;
    Keys({KeyF10, KeyPageUp, KeyPageUp, KeyPageUp, KeyDown, KeyReturn});  // Вперёд, its first key
    EXPECT_TRUE(SettingsScreen.Capturing);
    EXPECT_TRUE(headless::KeyPlacesReported());
    Key('M');  // a key without its place (a pad's) is not taken
    EXPECT_TRUE(SettingsScreen.Capturing);
    Key(0, KeyPlace(kScancodeE, false));
    EXPECT_FALSE(SettingsScreen.Capturing);
    EXPECT_FALSE(headless::KeyPlacesReported());
    EXPECT_EQ(CurrentSettings().keys[0][0], (KeyBinding{kScancodeE, false}));

    // Launch takes E: forward gets Launch's F4 in its place.
    Keys({KeyDown, KeyDown, KeyDown, KeyDown, KeyDown, KeyDown, KeyReturn});
    Key(0, KeyPlace(kScancodeE, false));
    const auto launch = static_cast<std::size_t>(KeyAction::Launch);
    EXPECT_EQ(CurrentSettings().keys[launch][0], (KeyBinding{kScancodeE, false}));
    EXPECT_EQ(CurrentSettings().keys[0][0], (KeyBinding{61, false}));
    EXPECT_NE(SettingsScreen.Message.find(Cp1251(u8"«Вперёд»").data()), std::string::npos);

    // Launch's empty second key cannot take Escape-less Help's only key F1.
    Keys({KeyRight, KeyReturn});
    Key(0, KeyPlace(58, false));
    EXPECT_NE(SettingsScreen.Message.find(Cp1251(u8"нет другой клавиши").data()), std::string::npos);
    EXPECT_EQ(CurrentSettings().keys[launch][1], KeyBinding{});

    // Esc cancels, from the keyboard or the pad's back.
    Key(KeyReturn);
    Key(KeyEscape, KeyPlace(kScancodeEscape, false));
    EXPECT_FALSE(SettingsScreen.Capturing);
    Key(KeyReturn);
    Key(KeyEscape);
    EXPECT_FALSE(SettingsScreen.Capturing);
    EXPECT_EQ(SettingsScreenShown, 1);

    // The reset: every key back, every action written.
    Key(KeyEnd);
    Key(KeyReturn);
    EXPECT_EQ(CurrentSettings().keys, DefaultKeyBindings());
    Key(KeyEscape);
    EXPECT_NE(File().find("[keys]\nforward = W, Up\n"), std::string::npos) << File();
    EXPECT_NE(File().find("settings = F10\n"), std::string::npos) << File();
}

TEST_F(SettingsScreenTest, AFailedWriteIsSaidOnceAndNothingIsLost) {
    // The settings' folder goes away while the game runs: nothing can be written there.
    const std::string gone = dir_.Path() + "/gone";
    ASSERT_EQ(std::system(("mkdir " + gone).c_str()), 0);
    path_ = gone + "/zelvar.ini";
    LoadSettings(path_);
    ASSERT_EQ(std::system(("rmdir " + gone).c_str()), 0);
    using namespace platform;
    Keys({KeyF10, KeyPageDown, KeyDown, KeyRight});
    Key(KeyEscape);
    EXPECT_EQ(SettingsScreenShown, 1);
    EXPECT_EQ(SettingsScreen.Message.rfind(Cp1251(u8"Файл настроек не записан: ").data(), 0), 0u) << SettingsScreen.Message;
    Key(KeyEscape);
    EXPECT_EQ(SettingsScreenShown, 0);
    EXPECT_EQ(CurrentSettings().audio_volume, 85);  // still in use
    // Once the folder can be made, the next leaving writes what was changed before.
    ASSERT_EQ(std::system(("mkdir " + gone).c_str()), 0);
    Keys({KeyF10, KeyEscape});
    EXPECT_EQ(File(), "[audio]\nvolume = 85\n");
}

TEST_F(SettingsScreenTest, TheGamesEndKeepsWhatTheOpenScreenChanged) {
    using namespace platform;
    Keys({KeyF10, KeyPageDown, KeyDown, KeyRight});
    KeepSettingsScreenChanges();
    EXPECT_EQ(File(), std::string(kHandWritten) + "\n[audio]\nvolume = 85\n");
    WriteFile(path_, kHandWritten);
    KeepSettingsScreenChanges();  // nothing more to keep
    EXPECT_EQ(File(), kHandWritten);
}

TEST_F(SettingsScreenTest, NothingOnTheScreenChangesTheGamesState) {
    const std::string before = FormatStateChecksum(ComputeStateChecksum());
    using namespace platform;
    Keys({KeyF10, KeyDown, KeyDown, KeyRight, KeyPageDown, KeyRight, KeyPageDown, KeyRight, KeyPageDown, KeyDown,
          KeyReturn});
    Key(0, KeyPlace(kScancodeW + 1, false));
    Click(kSettingsValueRight - 10, RowY(3));
    Key(KeyEscape);
    EXPECT_EQ(FormatStateChecksum(ComputeStateChecksum()), before);
}

// A level in play, its menu, and the settings screen over it; no settings file yet.
class SettingsOverALevelTest : public SaveGameFixture {
protected:
    void SetUp() override {
        SaveGameFixture::SetUp();
        path_ = dir_.Path() + "/zelvar.ini";
        LoadSettings(path_);
    }
    void TearDown() override {
        CloseSettingsScreen();
        ResetSettings();
        ChooseFrameWidth(false);
        SaveGameFixture::TearDown();
    }
    std::string path_;
};

TEST_F(SettingsOverALevelTest, TheDifficultyWaitsForTheNextLevelAndTheViewForTheNextPlayFrame) {
    using namespace platform;
    Key(KeyEscape);
    ASSERT_EQ(GameState, Menu);
    ASSERT_EQ(LevelDifficulty, Difficulty::Normal);
    const std::string before = FormatStateChecksum(ComputeStateChecksum());
    Keys({KeyF10, KeyPageUp, KeyDown, KeyDown, KeyRight});  // Игра: the difficulty one on
    EXPECT_EQ(ChosenDifficulty, Difficulty::Hard);  // the menu's line names it as the next one
    EXPECT_EQ(LevelDifficulty, Difficulty::Normal);
    // Видео: the width two on, the view ahead a step, the four marks on.
    Keys({KeyPageDown, KeyDown, KeyDown, KeyDown, KeyDown, KeyDown, KeyRight, KeyRight, KeyDown, KeyRight});
    for (int i = 0; i < 4; ++i) Keys({KeyDown, KeyReturn});
    const ViewOptions& view = CurrentViewOptions();
    EXPECT_EQ(view.width, 854);
    EXPECT_EQ(view.ahead, 10);
    EXPECT_TRUE(view.north_up && view.objective_pointer && view.compass && view.threat_marks);
    EXPECT_EQ(FrameWidth(), 640) << "the menu's frame stays as it is";
    Key(KeyEscape);
    EXPECT_EQ(SettingsScreenShown, 0);
    EXPECT_EQ(FormatStateChecksum(ComputeStateChecksum()), before);
    EXPECT_EQ(ReadFile(path_),
              "[game]\ndifficulty = hard\n\n[video]\nview_width = 854\nview_ahead = 10\nnorth_up = 1\n"
              "objective_pointer = 1\ncompass = 1\nthreat_marks = 1\n");

    Key(KeyEscape);  // back into the level: at its own difficulty, in the wider frame
    ASSERT_EQ(GameState, Play);
    ChooseFrameWidth(GameState == Play);  // as the next frame does
    EXPECT_EQ(FrameWidth(), 854);
    EXPECT_EQ(headless::FrameWidth(), 854);
    Actors[PlayerIndex].Hp = 100;
    ApplyDamage(PlayerIndex, 10);
    EXPECT_EQ(Actors[PlayerIndex].Hp, 90);
    StartNewGame();  // the next level start takes the choice
    EXPECT_EQ(LevelDifficulty, Difficulty::Hard);
}

TEST_F(SettingsScreenTest, TheButtonAndKeyWaitWhileTheExitQuestionOrAnotherScreenShows) {
    ExitConfirmShown = 1;
    Key(platform::KeyF10);
    Click(150, 250);
    EXPECT_EQ(SettingsScreenShown, 0);
    ExitConfirmShown = 0;
    GameState = Help;
    Key(platform::KeyF10);
    EXPECT_EQ(SettingsScreenShown, 0);
}

}  // namespace
