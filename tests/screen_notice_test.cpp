// The notices at the foot of the screen: on every screen they draw only where the
// screen itself left black, a picture is never written over (the notice waits and then
// gets its full time), and a screenshot written is confirmed once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/cp1251.h"
#include "platform/platform_headless.h"
#include "platform/screenshot_writer.h"
#include "render/font.h"
#include "render/frame_buffer.h"
#include "game/help.h"
#include "game/menu.h"
#include "game/screen_notice.h"
#include "game/screens.h"
#include "shell_test_files.h"
#include "world/game_state.h"
#include "world/picture.h"
#include "world/world.h"

namespace {

// The longest notice the game shows.
constexpr auto kLongest = Cp1251(u8"Игра не восстановлена: другой файл уровня");

class ScreenNoticeTest : public ::testing::Test {
protected:
    void SetUp() override {
        headless::Reset();
        headless::SetTickCount(1000);
        ResetGameState();
        ResetHelp();
        ResetMenu();
        ResetPictures();
        ResetNotice();
        SetUpButtons();
        CopyShippedFont(dir_.Path());
        GameFont = new BitmapFont("font_1.dat");
        // A help document that fills all its lines, edge to edge.
        WriteHelpFile(dir_.Path(), std::vector<std::string>(40, std::string(80, '\xC6')));
        ASSERT_EQ(HelpDocument.CheckFile((dir_.Path() + "/g_help.dat").c_str()), 0);
        ASSERT_EQ(HelpDocument.Allocate(), 0);
        HelpDocument.LoadFile();
        for (uint16_t& p : PictureBuffer) p = 0x7BEF;
    }
    void TearDown() override {
        delete GameFont;
        GameFont = nullptr;
        ResetHelp();
        ResetNotice();
    }

    // The screen of the current state, with or without the notice over it.
    std::vector<uint8_t> Frame(bool with_notice) {
        std::vector<uint8_t> frame(kVideoBufferBytes, 0);
        switch (GameState) {
            case Lost: DrawLostScreen(frame.data(), kFramePitch); break;
            case Won: DrawWonScreen(frame.data(), kFramePitch); break;
            case Help: DrawHelpScreen(frame.data(), kFramePitch); break;
            case Picture: DrawPictureScreen(frame.data(), kFramePitch); break;
            default: break;
        }
        if (with_notice) DrawNotice(frame.data(), kFramePitch);
        return frame;
    }

    TempWorkDir dir_;
};

// How many pixels the notice changed, and how many of them the screen had drawn.
struct Overdraw {
    int changed = 0;
    int over_drawn = 0;
};

Overdraw Compare(const std::vector<uint8_t>& plain, const std::vector<uint8_t>& noticed) {
    Overdraw o;
    for (std::size_t i = 0; i + 1 < plain.size(); i += 2) {
        if (plain[i] == noticed[i] && plain[i + 1] == noticed[i + 1]) continue;
        ++o.changed;
        if (plain[i] != 0 || plain[i + 1] != 0) ++o.over_drawn;
    }
    return o;
}

TEST_F(ScreenNoticeTest, CoversNothingTheScreenDraws) {
    struct Case {
        const char* screen;
        int32_t state;
        bool shown;
    };
    const Case cases[] = {
        {"loss", Lost, true},
        {"win, with the closing text", Won, true},
        {"help, full of text, with its back button", Help, true},
        {"a picture", Picture, false},
        {"the black screen of a failed load", LoadFailed, true},
    };
    std::snprintf(ClosingText, sizeof ClosingText, "%s", std::string(13 * 78, 'W').c_str());
    CurrentLevel = 1;
    LastLevel = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        GameState = c.state;
        ShowNotice(kLongest.data());
        const Overdraw o = Compare(Frame(false), Frame(true));
        EXPECT_EQ(o.over_drawn, 0);
        EXPECT_EQ(o.changed > 0, c.shown);
    }
}

TEST_F(ScreenNoticeTest, WaitsWhileAPictureIsShownThenGetsItsFullTime) {
    GameState = Picture;
    ShowNotice("saved");
    headless::SetTickCount(1000 + 10 * kNoticeMilliseconds);
    EXPECT_EQ(Compare(Frame(false), Frame(true)).changed, 0);
    GameState = Lost;
    headless::SetTickCount(1000 + 11 * kNoticeMilliseconds - 1);
    EXPECT_GT(Compare(Frame(false), Frame(true)).changed, 0);
    headless::SetTickCount(1000 + 11 * kNoticeMilliseconds);
    EXPECT_EQ(Compare(Frame(false), Frame(true)).changed, 0);
    EXPECT_EQ(CurrentNotice(), "");
}

TEST_F(ScreenNoticeTest, AScreenshotWrittenIsConfirmedOnce) {
    GameState = Lost;
    Frame(true);  // screenshots from before are no news
    EXPECT_EQ(CurrentNotice(), "");
    std::vector<uint8_t> frame(kVideoBufferBytes, 0);
    SaveScreenshot(frame.data(), kFramePitch, dir_.Path() + "/shots");
    FinishScreenshots();
    Frame(true);
    EXPECT_EQ(CurrentNotice(), Cp1251(u8"снимок сохранён").data());
    ShowNotice("other");
    Frame(true);
    EXPECT_EQ(CurrentNotice(), "other");
    // A folder that cannot be made: the screen says the shot is lost.
    WriteFile(dir_.Path() + "/file", "x");
    SaveScreenshot(frame.data(), kFramePitch, dir_.Path() + "/file/shots");
    FinishScreenshots();
    Frame(true);
    EXPECT_EQ(CurrentNotice(), Cp1251(u8"снимок не сохранён").data());
}

}  // namespace
