#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "save_game_fixture.h"
#include "game/bot_state_functions.h"
#include "game/save_slots.h"
#include "game/save_writer.h"
#include "game/saved_game.h"
#include "shell/state_checksum.h"
#include "render/font.h"
#include "render/frame_buffer.h"
#include "world/button_table.h"
#include "world/event_script.h"
#include "sys/file_places.h"
#include "world/objective_serial.h"
#include "world/played_level.h"
#include "world/save_file.h"
#include "world/world.h"

namespace {

using SaveSlotsTest = SaveGameFixture;

std::vector<std::string> SaveNames() {
    WaitForSaves();
    ReportFinishedSaves();
    std::vector<std::string> names;
    for (const SaveSlot& slot : ListSaves()) names.push_back(slot.Path.substr(slot.Path.rfind('/') + 1));
    return names;
}

void ReachObjective() {
    NoteObjectiveReached();
    AutoSaveAfterObjective();
}

TEST_F(SaveSlotsTest, AutomaticSavesNeverReplaceTheQuickSaveAndTheLastThreeAreKept) {
    AutoSaveAfterObjective();  // the main loop's first look
    Actors[PlayerIndex].Hp = 90;
    Press(platform::KeyF5);
    const StateChecksum at_quick = ComputeStateChecksum();
    for (const int32_t hp : {72, 50, 30, 11}) {
        Actors[PlayerIndex].Hp = hp;
        ReachObjective();
    }
    EXPECT_EQ(SaveNames(), (std::vector<std::string>{"auto-000005.sav", "auto-000004.sav", "auto-000003.sav",
                                                     "quick-000001.sav"}));
    // F9 takes the latest at once.
    Actors[PlayerIndex].Hp = 1;
    Press(platform::KeyF9);
    EXPECT_EQ(Actors[PlayerIndex].Hp, 11);
    // The quick save is still the player's, and a new one replaces only it.
    ASSERT_EQ(LoadGameFrom(ListSaves().back().Path), SaveProblem::None);
    EXPECT_EQ(ComputeStateChecksum(), at_quick);
    Press(platform::KeyF5);
    EXPECT_EQ(SaveNames(), (std::vector<std::string>{"quick-000006.sav", "auto-000005.sav", "auto-000004.sav",
                                                     "auto-000003.sav"}));
}

// The briefing's picture dismissed: the rest of the start script sets the first
// objective, which is no reason to save (nor to say "objective done").
TEST_F(SaveSlotsTest, NoAutomaticSaveForALevelsStart) {
    AutoSaveAfterObjective();
    Press(platform::KeyF5);
    ResetWorld();
    StartNewGame();
    GameState = Picture;
    ContinuationPending = 1;
    ContinuationScript[0] = 0;
    Press(platform::KeySpace);
    ASSERT_EQ(GameState, Play);
    AutoSaveAfterObjective();
    EXPECT_EQ(SaveNames(), std::vector<std::string>{"quick-000001.sav"});
}

// A new program with a save on disk: Continue is on and loads it.
TEST_F(SaveSlotsTest, ContinueAfterARestartLoadsTheLatestSave) {
    Press(platform::KeyF5);
    WaitForSaves();
    const StateChecksum saved = ComputeStateChecksum();
    ResetWorld();
    ResetGameState();
    ResetMenu();
    SetUpButtons();
    ResetSaveActions();
    OfferSavedGame();
    EXPECT_EQ(Buttons[kContinueButton].Disabled, 0);
    ClickAt(150, 50);  // Continue
    EXPECT_EQ(GameState, Play);
    EXPECT_EQ(ComputeStateChecksum(), saved);
}

// A --level game checksums the file it plays, keeps saves of its own, and loads none of
// the campaign's (nor the campaign one of its).
TEST_F(SaveSlotsTest, LevelFileGamesKeepSavesOfTheirOwn) {
    Press(platform::KeyF5);
    const std::vector<std::string> campaign = SaveNames();
    const std::string campaign_save = ListSaves().front().Path;
    LevelOptions other;
    other.closing_lines = {"another ending"};
    WriteFile(dir_.Path() + "/mine.dat", ScrambledLines(LevelLines(other)));
    PlayOnlyLevelFile("mine.dat");
    StartLevel();
    EXPECT_TRUE(ListSaves().empty());
    EXPECT_EQ(LoadGameFrom(campaign_save), SaveProblem::OtherLevel);
    Press(platform::KeyF5);
    WaitForSaves();
    const std::vector<SaveSlot> own = ListSaves();
    ASSERT_EQ(own.size(), 1u);
    EXPECT_EQ(own[0].Path.find(dir_.Path() + "/only-"), 0u) << own[0].Path;
    // The level1.dat of the campaign may change: the save is of mine.dat.
    WriteLevelFile(dir_.Path(), LevelOptions{.player_hp = 5});
    EXPECT_EQ(LoadGameFrom(own[0].Path), SaveProblem::None);
    ResetLevelFiles();
    EXPECT_EQ(LoadGameFrom(own[0].Path), SaveProblem::OtherLevel);
    EXPECT_EQ(SaveNames(), campaign);
}

// Installed: the saves folder is the player's alone; with no data home at all nothing
// is saved (and no folder is made at the filesystem's root).
TEST_F(SaveSlotsTest, InstalledSavesFolderIsPrivateAndNoHomeKeepsNothing) {
    const char* const names[] = {"HOME", "XDG_DATA_HOME"};
    std::vector<std::pair<std::string, std::string>> kept;
    for (const char* name : names) {
        if (const char* value = std::getenv(name)) kept.emplace_back(name, value);
    }
    setenv("XDG_DATA_HOME", (dir_.Path() + "/data").c_str(), 1);
    places::Start(dir_.Path());
    EXPECT_EQ(SaveFolder(), dir_.Path() + "/data/zelvar/saves");
    struct stat info;
    ASSERT_EQ(stat(SaveFolder().value().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    for (const char* name : names) unsetenv(name);
    places::Start(dir_.Path());
    struct stat root_before;
    const bool root_saves = stat("/saves", &root_before) == 0;
    EXPECT_EQ(SaveFolder(), std::nullopt);
    Press(platform::KeyF5);
    WaitForSaves();
    EXPECT_EQ(stat("/saves", &root_before) == 0, root_saves);
    EXPECT_TRUE(ListSaves().empty());

    for (const auto& [name, value] : kept) setenv(name.c_str(), value.c_str(), 1);
    places::Start(std::string());
    ASSERT_EQ(places::CurrentMode(), places::Mode::GameFolder);
}

// Rows of a frame holding any ink.
bool InkInRows(const std::vector<uint16_t>& frame, int first, int last) {
    for (int y = first; y <= last; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) {
            if (frame[static_cast<std::size_t>(y) * kScreenWidth + x] != 0) return true;
        }
    }
    return false;
}

// The menu's "F9 - restore" line promises only a save that loads: after F9 was refused
// it goes, and a new save brings it back.
TEST_F(SaveSlotsTest, TheRestoreHintGoesWhenTheSaveIsRefused) {
    WriteFile(dir_.Path() + "/solid.fnt", std::string(4096, '\xFF'));
    BitmapFont* const kept_font = GameFont;
    BitmapFont font("solid.fnt");
    ASSERT_EQ(font.LoadFailedFlag, 0);
    GameFont = &font;
    const auto hint_shown = [] {
        std::vector<uint16_t> frame(static_cast<std::size_t>(kScreenWidth) * kScreenHeight, 0);
        DrawSaveOverlay(reinterpret_cast<uint8_t*>(frame.data()), kScreenWidth * 2);
        return InkInRows(frame, 440, 455);
    };
    Press(platform::KeyF5);
    WaitForSaves();
    GameState = Menu;
    EXPECT_TRUE(hint_shown());
    WriteFile(ListSaves().front().Path, "not a save");
    Press(platform::KeyF9);
    EXPECT_EQ(GameState, Menu);
    EXPECT_FALSE(hint_shown());
    GameState = Play;
    Press(platform::KeyF5);
    AutoSaveAfterObjective();  // the main loop's pass that hears the save was written
    WaitForSaves();
    ReportFinishedSaves();
    GameState = Menu;
    EXPECT_TRUE(hint_shown());
    GameFont = kept_font;
}

int32_t NoBotState() { return -1; }
int32_t ShortSize() { return 16; }
int32_t ShortExport(void*, int32_t) { return 8; }
int32_t AnyImport(const void*, int32_t) { return 0; }

// Each refusal of a save with its own reason, and no file written for any.
TEST_F(SaveSlotsTest, EachRefusedSaveSaysWhy) {
    const BotStateFunctions real = BotSaveFunctions();
    struct Case {
        const char* name;
        void (*arrange)();
        SaveProblem expected;
    };
    const Case cases[] = {
        {"no level in progress", [] { GameState = Lost, ResumeState = Lost; }, SaveProblem::NothingToSave},
        {"the level file could not be read", [] { ForgetPlayedLevel(); }, SaveProblem::LevelUnreadable},
        {"a bot module without saves", [] { SetBotSaveFunctions({}); }, SaveProblem::SavesOff},
        {"a short bot state",
         [] { SetBotSaveFunctions({ShortSize, ShortExport, AnyImport}); }, SaveProblem::BotStateShort},
        {"a bot state of no size",
         [] { SetBotSaveFunctions({NoBotState, ShortExport, AnyImport}); }, SaveProblem::BotStateShort},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartLevel();
        c.arrange();
        std::string bytes;
        EXPECT_EQ(EncodeCurrentGame(&bytes), c.expected);
        std::string detail;
        EXPECT_EQ(SaveGameTo(dir_.Path() + "/x.sav", &detail), c.expected);
        EXPECT_FALSE(std::ifstream(dir_.Path() + "/x.sav").good());
        SetBotSaveFunctions(real);
    }
    std::string detail;
    EXPECT_EQ(SaveGameTo("", &detail), SaveProblem::NoSaveFolder);
    EXPECT_EQ(LoadGameFrom(""), SaveProblem::Missing);
}

void* OnlyTwo(const char* name) {
    return std::string(name) == "tovik_state_import" ? nullptr : reinterpret_cast<void*>(&ShortSize);
}
void* AllThree(const char*) { return reinterpret_cast<void*>(&ShortSize); }

TEST(BotStateFunctionsTest, AModuleWithoutAllThreeHasSavesOff) {
    EXPECT_FALSE(FindBotStateFunctions(OnlyTwo).Present());
    EXPECT_EQ(FindBotStateFunctions(OnlyTwo).Size, nullptr);
    EXPECT_TRUE(FindBotStateFunctions(AllThree).Present());
    EXPECT_TRUE(FindBotStateFunctions().Present());  // the module built here has them
}

// Two programs saving into one place at once: every write succeeds and the file is
// one of the two saves whole.
TEST(SaveFileTest, TwoWritersIntoOnePlaceBothSucceed) {
    TempWorkDir dir;
    const std::string path = dir.Path() + "/quick-000001.sav";
    const std::string a(20000, 'a');
    const std::string b(20000, 'b');
    std::vector<pid_t> children;
    for (const std::string* bytes : {&a, &b}) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            int failures = 0;
            for (int i = 0; i < 60; ++i) {
                std::string error;
                if (!WriteSaveFile(path, *bytes, &error)) ++failures;
            }
            _exit(failures == 0 ? 0 : 1);
        }
        children.push_back(pid);
    }
    for (const pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const std::string now = ReadFile(path);
    EXPECT_TRUE(now == a || now == b);
}

}  // namespace
