// The difficulty: the damage the player takes at each setting, that it is the level's
// (taken at level start, kept through a save and out of a Normal save), the settings
// file's word, and the demo header's line (the replays of tests/extra.cmake play it).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "base/cp1251.h"
#include "config/settings_file.h"
#include "save_game_fixture.h"
#include "shell/demo_text.h"
#include "game/load_rows.h"
#include "game/saved_difficulty.h"
#include "game/saved_game.h"
#include "shell/state_checksum.h"
#include "world/difficulty.h"
#include "world/save_file.h"
#include "world/save_format.h"

namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

TEST(DifficultyTest, DamageTakenAtEachSetting) {
    struct Case {
        int32_t in, easy, normal, hard;
    };
    const Case cases[] = {
        {0, 0, 0, 0},
        {1, 1, 1, 2},        // a hit always hurts; one and a half rounds up
        {2, 1, 2, 3},
        {3, 2, 3, 5},        // halves round away from zero
        {10, 5, 10, 15},
        {25, 13, 25, 38},
        {-3, -2, -3, -5},    // a healing weapon heals by the same share
        {kMax, 1073741824, kMax, kMax},  // saturated, never wrapped
        {kMin, -1073741824, kMin, kMin},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(PlayerDamage(Difficulty::Easy, c.in), c.easy);
        EXPECT_EQ(PlayerDamage(Difficulty::Normal, c.in), c.normal);
        EXPECT_EQ(PlayerDamage(Difficulty::Hard, c.in), c.hard);
    }
}

TEST(DifficultyTest, NamesAndStoredNumbers) {
    for (const Difficulty d : {Difficulty::Easy, Difficulty::Normal, Difficulty::Hard}) {
        EXPECT_EQ(DifficultyByName(DifficultyName(d)), d);
        EXPECT_EQ(DifficultyFromNumber(static_cast<int32_t>(d)), d);
    }
    EXPECT_STREQ(DifficultyTitle(Difficulty::Easy), Cp1251(u8"Лёгкий").data());
    EXPECT_STREQ(DifficultyTitle(Difficulty::Normal), Cp1251(u8"Обычный").data());
    EXPECT_STREQ(DifficultyTitle(Difficulty::Hard), Cp1251(u8"Трудный").data());
    for (const char* bad : {"", "Easy", "medium", "hard "}) EXPECT_FALSE(DifficultyByName(bad)) << bad;
    for (const int32_t bad : {-1, 3, kMin, kMax}) EXPECT_FALSE(DifficultyFromNumber(bad)) << bad;
}

TEST(DifficultyTest, SavedSectionBytes) {
    EXPECT_TRUE(EncodeSavedDifficulty(Difficulty::Normal).empty());
    for (const Difficulty d : {Difficulty::Easy, Difficulty::Hard}) {
        EXPECT_EQ(DecodeSavedDifficulty(EncodeSavedDifficulty(d)), d);
    }
    EXPECT_EQ(DecodeSavedDifficulty({}), Difficulty::Normal);  // a save from before, or of a Normal game
    struct Bad {
        const char* why;
        std::vector<char> bytes;
    };
    const Bad bad[] = {
        {"Normal written out", {1, 0, 0, 0}},
        {"no such difficulty", {3, 0, 0, 0}},
        {"negative", {'\xff', '\xff', '\xff', '\xff'}},
        {"short", {0, 0, 0}},
        {"long", {0, 0, 0, 0, 0}},
    };
    for (const Bad& b : bad) EXPECT_FALSE(DecodeSavedDifficulty(b.bytes)) << b.why;
}

// The body's end: BOTS, then ONLY (a --level game) and DIFF (away from Normal), each
// there or not, in that order; anything else is refused.
TEST(DifficultyTest, OptionalSectionsAtTheBodysEnd) {
    struct Case {
        std::vector<const char*> tags;
        bool ok;
        bool only, diff;
    };
    const Case cases[] = {
        {{"BOTS"}, true, false, false},
        {{"BOTS", "ONLY"}, true, true, false},
        {{"BOTS", "DIFF"}, true, false, true},
        {{"BOTS", "ONLY", "DIFF"}, true, true, true},
        {{"BOTS", "DIFF", "ONLY"}, false, false, false},
        {{"BOTS", "DIFF", "DIFF"}, false, false, false},
        {{"BOTS", "ONLY", "ONLY"}, false, false, false},
        {{"BOTS", "XTRA"}, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tags.size() > 1 ? std::string(c.tags[1]) + (c.tags.size() > 2 ? c.tags[2] : "") : "BOTS");
        SaveBodyWriter w;
        const char byte = 7;
        for (const char* tag : c.tags) w.Section(tag, &byte, 1);
        SaveBodyReader r(w.Bytes().data(), w.Bytes().size());
        std::vector<char> bots, only, diff;
        r.VariableSection("BOTS", &bots, 16);
        r.OptionalSection("ONLY", &only, 16);
        r.OptionalLastSection("DIFF", &diff, 16);
        EXPECT_EQ(r.ok() && r.AtEnd(), c.ok);
        if (c.ok) {
            EXPECT_EQ(!only.empty(), c.only);
            EXPECT_EQ(!diff.empty(), c.diff);
        }
    }
}

TEST(DifficultyTest, SettingsWord) {
    struct Case {
        const char* text;
        Difficulty chosen;
        bool warned;
    };
    const Case cases[] = {
        {"", Difficulty::Normal, false},
        {"[game]\ndifficulty = easy\n", Difficulty::Easy, false},
        {"[game]\ndifficulty = HARD\n", Difficulty::Hard, false},
        {"[game]\ndifficulty = normal\n", Difficulty::Normal, false},
        {"[game]\ndifficulty = brutal\n", Difficulty::Normal, true},
        {"[game]\ndifficulty =\n", Difficulty::Normal, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<std::string> warnings;
        const Settings s = ParseSettings(c.text, "zelvar.ini", &warnings);
        EXPECT_EQ(DifficultyByName(s.difficulty), c.chosen);
        ASSERT_EQ(warnings.size(), c.warned ? 1u : 0u);
        if (c.warned) {
            EXPECT_NE(warnings[0].find("[game] difficulty"), std::string::npos) << warnings[0];
        }
    }
}

// The demo's header gives a difficulty other than Normal as a line the replay plays.
TEST(DifficultyTest, DemoHeaderLineReadBack) {
    struct Case {
        Difficulty chosen;
        const char* line;
    };
    for (const Case& c : {Case{Difficulty::Normal, nullptr}, Case{Difficulty::Easy, "difficulty easy"},
                          Case{Difficulty::Hard, "difficulty hard"}}) {
        ChosenDifficulty = c.chosen;
        const std::string header = DemoHeaderText();
        if (c.line == nullptr) {
            EXPECT_EQ(header.find("difficulty"), std::string::npos) << header;
            continue;
        }
        EXPECT_NE(header.find(std::string("\n") + c.line + "\n"), std::string::npos) << header;
        // Read back as a difficulty the same way the replay's reader reads the line.
        EXPECT_EQ(DifficultyByName(std::string(c.line).substr(std::strlen("difficulty "))), c.chosen);
    }
    ChosenDifficulty = Difficulty::Normal;
}

// The one-room level in play; the player at 100 hit points, hit by 10.
class DifficultyGameTest : public SaveGameFixture {
protected:
    // The fixture's start resets the game to Normal: the level is started again.
    void StartAt(Difficulty d) {
        StartLevel();
        ChosenDifficulty = d;
        StartNewGame();
        ResumeFromMenu();
        ASSERT_EQ(GameState, Play);
    }
    int32_t HpAfterHit(int32_t index) {
        Actors[index].Hp = 100;
        ApplyDamage(index, 10);
        return Actors[index].Hp;
    }
};

TEST_F(DifficultyGameTest, TheLevelKeepsTheDifficultyItStartedWith) {
    StartAt(Difficulty::Easy);
    EXPECT_EQ(LevelDifficulty, Difficulty::Easy);
    EXPECT_EQ(HpAfterHit(PlayerIndex), 95);
    ChosenDifficulty = Difficulty::Hard;  // the settings changed in the middle of the level
    EXPECT_EQ(HpAfterHit(PlayerIndex), 95);
    StartNewGame();  // the next level start takes the new choice
    EXPECT_EQ(LevelDifficulty, Difficulty::Hard);
    EXPECT_EQ(HpAfterHit(PlayerIndex), 85);
}

TEST_F(DifficultyGameTest, OnlyThePlayersDamageChanges) {
    StartAt(Difficulty::Hard);
    const int32_t other = PlayerIndex == 0 ? 1 : 0;
    EXPECT_EQ(HpAfterHit(other), 90);
    EXPECT_EQ(HpAfterHit(PlayerIndex), 85);
}

TEST_F(DifficultyGameTest, ASaveKeepsItAndANormalSaveIsAsBefore) {
    std::string normal_bytes;
    StartAt(Difficulty::Normal);
    const StateChecksum normal_sum = ComputeStateChecksum();
    ASSERT_EQ(EncodeCurrentGame(&normal_bytes), SaveProblem::None);
    EXPECT_EQ(normal_bytes.find("DIFF"), std::string::npos);

    for (const Difficulty d : {Difficulty::Easy, Difficulty::Hard}) {
        SCOPED_TRACE(DifficultyName(d));
        StartAt(d);
        // The same world at another difficulty is another state.
        EXPECT_NE(ComputeStateChecksum().World, normal_sum.World);
        const std::string path = dir_.Path() + "/d.sav";
        std::string detail;
        ASSERT_EQ(SaveGameTo(path, &detail), SaveProblem::None) << detail;
        SaveSummary summary;
        ASSERT_EQ(ReadSaveSummary(path, &summary), SaveProblem::None);
        EXPECT_EQ(summary.LevelDifficulty, d);
        // The load screen's row names it before the objective.
        const std::vector<LoadRow> rows = ReadLoadRows({SaveSlot{path, SaveKind::Quick}});
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(LoadRowTexts(rows[0]).back().rfind("(" + std::string(DifficultyTitle(d)) + ") ", 0), 0u);
        // Loaded into a game at Normal whose choice is now another one.
        StartAt(Difficulty::Normal);
        ChosenDifficulty = Difficulty::Easy;
        ASSERT_EQ(LoadGameFrom(path), SaveProblem::None);
        EXPECT_EQ(LevelDifficulty, d);
    }
    // A Normal save loaded into a level at Hard brings Normal back.
    const std::string normal_path = dir_.Path() + "/n.sav";
    WriteFile(normal_path, normal_bytes);
    const std::vector<LoadRow> rows = ReadLoadRows({SaveSlot{normal_path, SaveKind::Quick}});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(LoadRowTexts(rows[0]).back().find('('), std::string::npos);
    StartAt(Difficulty::Hard);
    ASSERT_EQ(LoadGameFrom(normal_path), SaveProblem::None);
    EXPECT_EQ(LevelDifficulty, Difficulty::Normal);
    ChosenDifficulty = Difficulty::Normal;
}

}  // namespace
