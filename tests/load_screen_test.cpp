// The load screen: its rows read from the saves on disk (a bad one among them), its
// navigation by keys, mouse, wheel and pad, and what Return or a click loads.
#include <gtest/gtest.h>
#include <sys/time.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "base/cp1251.h"
#include "platform/pad_layout.h"
#include "save_game_fixture.h"
#include "game/load_screen.h"
#include "game/save_slots.h"
#include "game/save_writer.h"
#include "game/screen_cues.h"
#include "world/button_table.h"
#include "world/objective_serial.h"

namespace {

constexpr uint32_t kLoadKey = 'L';

// Three saves made in play, then a bad file newest of all: rows bad, auto 50, auto 72,
// quick 90, each with the message line shown when it was made.
class LoadScreenTest : public SaveGameFixture {
protected:
    void SetUp() override {
        SaveGameFixture::SetUp();
        AutoSaveAfterObjective();  // the main loop's first look
        SaveWith(90, "first room", [] { Press(platform::KeyF5); });
        for (const int32_t hp : {72, 50}) {
            SaveWith(hp, "room " + std::to_string(hp), [] {
                NoteObjectiveReached();
                AutoSaveAfterObjective();
            });
        }
        WaitForSaves();
        ReportFinishedSaves();
        WriteFile(dir_.Path() + "/auto-000009.sav", "ZELVSAVE and then nothing a save has");
    }
    void TearDown() override {
        CloseLoadScreen();
        SaveGameFixture::TearDown();
    }
    template <typename Save>
    void SaveWith(int32_t hp, const std::string& message, Save save) {
        Actors[PlayerIndex].Hp = hp;
        std::snprintf(MessageLine, sizeof MessageLine, "%s", message.c_str());
        save();
    }
    void OpenFromMenu() {
        Press(platform::KeyEscape);
        ASSERT_EQ(GameState, Menu);
        Press(kLoadKey);
        ASSERT_EQ(LoadScreenShown, 1);
    }
    static void Click(int32_t x, int32_t y) {
        WindowProcedure(platform::MsgMouseMove, 0, static_cast<uint32_t>(y) << 16 | static_cast<uint32_t>(x));
        WindowProcedure(platform::MsgLButtonDown, 0, static_cast<uint32_t>(y) << 16 | static_cast<uint32_t>(x));
        WindowProcedure(platform::MsgLButtonUp, 0, static_cast<uint32_t>(y) << 16 | static_cast<uint32_t>(x));
    }
    static int32_t RowY(int32_t shown) { return 80 + 20 * shown; }
};

TEST_F(LoadScreenTest, RowsListEverySaveNewestFirstWithTheBadOneMarked) {
    OpenFromMenu();
    struct Expected {
        const char* name;
        SaveKind kind;
        SaveProblem problem;
        int32_t level, hp;
        const char* objective;
    };
    const Expected expected[] = {
        {"auto-000009.sav", SaveKind::Automatic, SaveProblem::Truncated, 0, 0, ""},
        {"auto-000003.sav", SaveKind::Automatic, SaveProblem::None, 1, 50, "room 50"},
        {"auto-000002.sav", SaveKind::Automatic, SaveProblem::None, 1, 72, "room 72"},
        {"quick-000001.sav", SaveKind::Quick, SaveProblem::None, 1, 90, "first room"},
    };
    const std::vector<LoadRow>& rows = LoadScreenList.Rows;
    ASSERT_EQ(rows.size(), std::size(expected));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(rows[i].Path, dir_.Path() + "/" + expected[i].name);
        EXPECT_EQ(rows[i].Kind, expected[i].kind);
        EXPECT_EQ(rows[i].Problem, expected[i].problem);
        EXPECT_EQ(rows[i].Level, expected[i].level);
        EXPECT_EQ(rows[i].PlayerHp, expected[i].hp);
        EXPECT_EQ(rows[i].Objective, expected[i].objective);
        EXPECT_NE(rows[i].Written, 0);
    }
}

// The texts drawn: kind, level, hit points, the file's local time, the objective; a
// bad save says why in place of its objective, with no level nor hit points.
TEST_F(LoadScreenTest, RowTextsShowTheColumnsAndTheLocalDate) {
    const char* zone = std::getenv("TZ");
    const std::string kept = zone != nullptr ? zone : "";
    setenv("TZ", "UTC-3", 1);  // three hours east
    tzset();
    const timeval times[2] = {{1798201800, 0}, {1798201800, 0}};  // 2026-12-25 12:30 UTC
    for (const char* name : {"auto-000009.sav", "quick-000001.sav"}) {
        ASSERT_EQ(utimes((dir_.Path() + "/" + name).c_str(), times), 0);
    }
    OpenFromMenu();
    const std::vector<std::string> bad = LoadRowTexts(LoadScreenList.Rows.front());
    const std::vector<std::string> quick = LoadRowTexts(LoadScreenList.Rows.back());
    if (zone != nullptr) setenv("TZ", kept.c_str(), 1); else unsetenv("TZ");
    tzset();
    EXPECT_EQ(bad, (std::vector<std::string>{Cp1251(u8"авто").data(), "", "", "25.12.2026 15:30",
                                             Cp1251(u8"не читается: файл обрезан").data()}));
    EXPECT_EQ(quick, (std::vector<std::string>{Cp1251(u8"быстрое").data(), "1", "90", "25.12.2026 15:30",
                                               "first room"}));
}

// Each way in and out: the menu's button, its key, ESC and the pad's back (ESC).
TEST_F(LoadScreenTest, ButtonAndKeyOpenItEscapeGoesBackToTheMenu) {
    Press(platform::KeyEscape);
    Click(150, 220);  // the menu's "Загрузить игру"
    EXPECT_EQ(LoadScreenShown, 1);
    Press(platform::KeyEscape);
    EXPECT_EQ(LoadScreenShown, 0);
    EXPECT_EQ(GameState, Menu);  // back in the menu, not in play
    Press(kLoadKey);
    EXPECT_EQ(LoadScreenShown, 1);
    Press(platform::KeyEscape);
    // Under the exit question neither the button nor the key opens it.
    ClickAt(150, 140);  // "Выход"
    ASSERT_EQ(ExitConfirmShown, 1);
    Press(kLoadKey);
    Click(150, 220);
    EXPECT_EQ(LoadScreenShown, 0);
}

// Keys, wheel and mouse move the choice; Return or a click loads it, through the
// quick load's path. The bad save loads nothing and the screen stays.
TEST_F(LoadScreenTest, EachDeviceChoosesAndLoads) {
    enum Step { Down, Up, End, Home, WheelDown, ReturnKey, HoverRow2, ClickRow1, ClickRow3, ClickBelow };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        bool loaded;
        int32_t hp;  // the player's after the steps
    };
    const Case cases[] = {
        {"Return on the newest, the bad one", {ReturnKey}, false, 1},
        {"Down then Return", {Down, ReturnKey}, true, 50},
        {"past the end stops at the oldest", {Down, Down, Down, Down, Down, ReturnKey}, true, 90},
        {"End, Up, Return", {End, Up, ReturnKey}, true, 72},
        {"Home after Down: the bad one again", {Down, Home, ReturnKey}, false, 1},
        {"the wheel scrolls nothing when all fit", {WheelDown, ReturnKey}, false, 1},
        {"hover chooses, Return loads", {HoverRow2, ReturnKey}, true, 72},
        {"a click loads its row", {ClickRow3}, true, 90},
        {"a click on the bad row", {ClickRow1}, false, 1},
        {"a click below the rows", {ClickBelow}, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartLevel();
        OpenFromMenu();
        Actors[PlayerIndex].Hp = 1;
        for (const Step step : c.steps) {
            switch (step) {
                case Down: Press(platform::KeyDown); break;
                case Up: Press(platform::KeyUp); break;
                case End: Press(platform::KeyEnd); break;
                case Home: Press(platform::KeyHome); break;
                case WheelDown: WindowProcedure(platform::MsgMouseWheel, static_cast<uint32_t>(-120) << 16, 0); break;
                case ReturnKey: Press(platform::KeyReturn); break;
                case HoverRow2:
                    WindowProcedure(platform::MsgMouseMove, 0, static_cast<uint32_t>(RowY(2)) << 16 | 300u);
                    break;
                case ClickRow1: Click(300, RowY(0)); break;
                case ClickRow3: Click(300, RowY(3)); break;
                case ClickBelow: Click(300, RowY(6)); break;
            }
        }
        EXPECT_EQ(GameState, c.loaded ? Play : Menu);
        EXPECT_EQ(LoadScreenShown, c.loaded ? 0 : 1);
        EXPECT_EQ(Actors[PlayerIndex].Hp, c.hp);
    }
}

TEST_F(LoadScreenTest, WithNoSavesTheListIsEmpty) {
    for (const SaveSlot& slot : ListSaves()) std::remove(slot.Path.c_str());
    OpenFromMenu();
    EXPECT_TRUE(LoadScreenList.Rows.empty());
    Press(platform::KeyDown);
    Press(platform::KeyReturn);
    EXPECT_EQ(GameState, Menu);
    EXPECT_EQ(LoadScreenList.PathToLoad(), "");
}

// More saves than rows: the choice keeps itself in view, the wheel moves the view.
TEST(LoadList, ChoiceStaysInViewAndTheWheelScrolls) {
    struct Case {
        const char* name;
        int32_t rows;
        std::vector<std::pair<char, int32_t>> steps;  // 'm' Move, 's' Scroll
        int32_t chosen, top;
    };
    const Case cases[] = {
        {"down past the last row shown", 20, {{'m', 16}}, 16, 1},
        {"to the end", 20, {{'m', 100}}, 19, 4},
        {"back up above the view", 20, {{'m', 100}, {'m', -10}}, 9, 4},
        {"up to the top", 20, {{'m', 100}, {'m', -100}}, 0, 0},
        {"wheel down stops with the last row at the bottom", 20, {{'s', 3}, {'s', 3}}, 0, 4},
        {"wheel up stops at the top", 20, {{'s', 2}, {'s', -5}}, 0, 0},
        {"a short list does not scroll", 5, {{'s', 1}, {'m', 7}}, 4, 0},
        {"an empty list stays empty", 0, {{'m', 1}, {'s', 1}}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadList list;
        list.Rows.resize(static_cast<std::size_t>(c.rows));
        for (const auto& [kind, amount] : c.steps) {
            if (kind == 'm') list.Move(amount); else list.Scroll(amount);
        }
        EXPECT_EQ(list.Chosen, c.chosen);
        EXPECT_EQ(list.Top, c.top);
    }
}

TEST(LoadList, AClickFindsTheRowShownUnderIt) {
    LoadList list;
    list.Rows.resize(20);
    list.Scroll(2);
    EXPECT_EQ(list.RowAt(300, 80), 2);
    EXPECT_EQ(list.RowAt(300, 80 + 20 * 15), 17);
    EXPECT_EQ(list.RowAt(300, 80 + 20 * 16), -1);  // below the last row shown
    EXPECT_EQ(list.RowAt(300, 40), -1);            // the headings
    EXPECT_EQ(list.RowAt(5, 80), -1);              // left of the panel
}

// The pad on the load screen: the d-pad and stick are the arrows, A is Return, B is ESC.
TEST(LoadScreenPad, TheListLayoutConfirmsWithReturnAndGoesBackWithEscape) {
    EXPECT_EQ(PadLayoutOfScreen(kLoadScreenNumber), platform::PadLayout::List);
    const PadSettings settings{};
    struct Case {
        int control;
        uint32_t key;
    };
    for (const Case c : {Case{PadDpadDown, platform::KeyDown}, Case{PadDpadUp, platform::KeyUp},
                         Case{settings.bindings.confirm, platform::KeyReturn},
                         Case{settings.bindings.back, platform::KeyEscape}}) {
        PadLayoutMemory memory;
        PadInput input{};
        input.buttons[c.control] = true;
        const PadKeySet keys = WantedKeys(input, platform::PadLayout::List, kLoadScreenNumber, settings, &memory);
        EXPECT_TRUE(keys[c.key]) << c.control;
        EXPECT_EQ(keys.count(), 1u) << c.control;
    }
}

}  // namespace

namespace {

// The menu as it always was, and the new button beside it: in the menu's column, on
// no other element (nor the exit question's panel).
TEST(LoadMenuButton, TheMenusButtonsKeepTheirPlacesAndTheNewOneOverlapsNothing) {
    ResetMenu();
    SetUpButtons();
    struct Expected {
        int32_t left, top, right, bottom;
        std::string label;
        int32_t owner;
    };
    const Expected before[kButtonCapacity] = {
        {100, 100, 200, 120, Cp1251(u8"Справка").data(), Menu},
        {100, 130, 200, 150, Cp1251(u8"Выход").data(), Menu},
        {480, 450, 639, 479, Cp1251(u8"Вернуться в меню").data(), Help},
        {100, 180, 300, 200, Cp1251(u8"Интро (не работает)").data(), Menu},
        {100, 70, 250, 90, Cp1251(u8"Новая игра").data(), Menu},
        {100, 40, 250, 60, Cp1251(u8"Продолжить игру").data(), Menu},
        {230, 160, 300, 180, Cp1251(u8"   ДА").data(), Menu},
        {380, 160, 450, 180, "   HET", Menu},
    };
    struct Box {
        int32_t left, top, right, bottom;
    };
    const Button& load = LoadMenuButton();
    const auto apart = [&](const Box& b) {
        return load.Right < b.left || b.right < load.Left || load.Bottom < b.top || b.bottom < load.Top;
    };
    EXPECT_EQ(ButtonCount, 6);
    for (int i = 0; i < kButtonCapacity; ++i) {
        SCOPED_TRACE(i);
        const Expected& e = before[i];
        EXPECT_EQ((std::vector<int32_t>{Buttons[i].Left, Buttons[i].Top, Buttons[i].Right, Buttons[i].Bottom}),
                  (std::vector<int32_t>{e.left, e.top, e.right, e.bottom}));
        EXPECT_EQ(Buttons[i].Label, e.label);
        EXPECT_EQ(Buttons[i].OwnerState, e.owner);
        if (e.owner == Menu) {
            EXPECT_TRUE(apart({e.left, e.top, e.right, e.bottom}));
        }
    }
    EXPECT_TRUE(apart({220, 120, 480, 270}));  // the exit question's panel
    EXPECT_STREQ(load.Label, Cp1251(u8"Загрузить игру").data());
    EXPECT_EQ(load.OwnerState, Menu);
    EXPECT_LT(load.Bottom, 405);  // within the backdrop, above the F9 note
    EXPECT_GE(load.Right - load.Left - 2, 8 * static_cast<int32_t>(std::strlen(load.Label)));  // the label fits
    ResetMenu();
}

}  // namespace
