#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "game/menu.h"
#include "game/save_actions.h"
#include "game/save_writer.h"
#include "game/saved_game.h"
#include "shell/state_checksum.h"
#include "shell/window_proc.h"
#include "shell_reset.h"
#include "shell_test_files.h"
#include "sim/random.h"
#include "sim/triggers.h"
#include "sim/weapons.h"
#include "tovik/tovik_state.h"
#include "world/button_table.h"
#include "world/game_state.h"
#include "game/level_start.h"
#include "world/objective_serial.h"
#include "world/picture.h"
#include "world/save_file.h"
#include "world/world.h"

namespace {

// The bot library reports its own block size, so the buffer is sized at run time. Two exports can
// then be compared byte by byte.
std::vector<char> BotState() {
    std::vector<char> block(static_cast<std::size_t>(tovik_state_size()));
    tovik_state_export(block.data(), static_cast<int32_t>(block.size()));
    return block;
}

// A level in progress, saved once; each test then plays on and tries a file.
class SavedGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetShellState();
        ResetSaveActions();
        SetUpButtons();
        WriteLevelFile(dir_.Path(), LevelOptions{});
        StartNewGame();
        ResumeFromMenu();
        ASSERT_EQ(GameState, Play);
        // The seed and the position are fixed before the save and changed to other values after
        // it, so a load that restored nothing would show up in the checksum.
        SeedRandom(1234);
        Actors[PlayerIndex].X = 1111;
        saved_ = ComputeStateChecksum();
        std::string detail;
        ASSERT_EQ(SaveGameTo(SaveSlotPath().value(), &detail), SaveProblem::None) << detail;
        // These bytes serve twice: as the source of the damaged copies and as proof that a failed
        // or skipped save did not touch the file.
        good_ = ReadFile(SaveSlotPath().value());
        // Play on: the game now differs from the save in the world, the generator and
        // the bots.
        Actors[PlayerIndex].X = 2222;
        SeedRandom(99);
        bot_move2(kBotInitSlot, 0, 0, nullptr, 0, nullptr, nullptr, nullptr);
        // Both baselines are taken after the last change. Taken earlier, they would differ from
        // the live game even when a refused load changed nothing.
        now_ = ComputeStateChecksum();
        bots_now_ = BotState();
    }
    void TearDown() override {
        ResetMenu();
        ResetSaveActions();
    }

    // The save's body re-encoded after edit, with a checksum that matches it: a file only
    // the value checks can refuse.
    std::string Reencoded(const std::function<void(std::string&)>& edit) {
        SaveHeader header;
        const char* body = nullptr;
        EXPECT_EQ(DecodeSave(good_, &header, &body), SaveProblem::None);
        // The length is passed because the body is binary: without it the copy would stop at the
        // first zero byte. The edit works on this copy, so good_ stays whole for the next case.
        std::string bytes(body, header.BodySize);
        edit(bytes);
        // The level and its checksum are carried over unedited, so the new file still belongs to
        // the current level and the refusal has to come from its contents.
        return EncodeSave(header.Level, header.LevelChecksum, bytes);
    }

    TempWorkDir dir_;
    // saved_ is the state held in the file and now_ the state after playing on: a good load must
    // give the first, a refused one must leave the second.
    StateChecksum saved_{};
    StateChecksum now_{};
    std::vector<char> bots_now_;
    std::string good_;
};

TEST_F(SavedGameTest, LoadBringsBackTheSavedStateWhole) {
    // Without this check a load that did nothing could pass the test.
    EXPECT_NE(now_, saved_);
    ASSERT_EQ(LoadGameFrom(SaveSlotPath().value()), SaveProblem::None);
    EXPECT_EQ(ComputeStateChecksum(), saved_);
}

// The words of a section of a save's body (tag, u32 size, bytes; sections one after
// another); empty when there is no such section.
std::vector<int32_t> SectionWords(const std::string& save, const char* tag) {
    SaveHeader header;
    const char* body = nullptr;
    if (DecodeSave(save, &header, &body) != SaveProblem::None) return {};
    for (std::size_t at = 0; at + 8 <= header.BodySize;) {
        uint32_t size = 0;
        std::memcpy(&size, body + at + 4, 4);
        if (std::memcmp(body + at, tag, 4) == 0) {
            std::vector<int32_t> words(size / 4);
            std::memcpy(words.data(), body + at + 8, words.size() * 4);
            return words;
        }
        at += 8 + size;
    }
    return {};
}

// "CNTR" and "GAME" keep the numbering of saves written before their words had names:
// word N of each is the same global in a file written and in a file read. The values
// are distinct within a section (and pass the load's checks), so two words swapped show.
TEST_F(SavedGameTest, CounterAndGameWordsKeepTheirNumbers) {
    enum class OnLoad { Taken, HeldKeysInstead, KeptAsIs };
    struct Word {
        const char* section;
        int index;
        int32_t* global;
        int32_t value;
        OnLoad on_load;
    };
    ASSERT_EQ(CurrentLevel, 1);
    const Word words[] = {
        {"CNTR", 0, &PlayerIndex, 3, OnLoad::Taken},
        {"CNTR", 1, &LastActor, 5, OnLoad::Taken},
        {"CNTR", 2, &LastWall, 7, OnLoad::Taken},
        {"CNTR", 3, &DoorCount, 2, OnLoad::Taken},
        {"CNTR", 4, &LastCheckpoint, 4, OnLoad::Taken},
        {"CNTR", 5, &LastKillList, 6, OnLoad::Taken},
        {"CNTR", 6, &CurrentCheckpoint, 9, OnLoad::Taken},
        {"CNTR", 7, &CurrentKillList, 8, OnLoad::Taken},
        {"CNTR", 8, &CurrentLevel, 1, OnLoad::Taken},
        {"GAME", 0, &GameState, Picture, OnLoad::Taken},
        {"GAME", 1, &ResumeState, Won, OnLoad::Taken},
        {"GAME", 2, &MoveKeys, 6, OnLoad::HeldKeysInstead},
        {"GAME", 3, &DebugMode, 14, OnLoad::KeptAsIs},
        {"GAME", 4, &BackdropStepDue, 13, OnLoad::Taken},
        {"GAME", 5, &BackdropCycle, 17, OnLoad::Taken},
        {"GAME", 6, &LevelEntered, 11, OnLoad::Taken},
        {"GAME", 7, &ExitConfirmShown, 1, OnLoad::Taken},
        {"GAME", 8, &SavedContinueDisabled, 15, OnLoad::Taken},
        {"GAME", 9, &ButtonCount, 4, OnLoad::Taken},
        {"GAME", 10, &LoadedPicture, -1, OnLoad::Taken},
        {"GAME", 11, &PictureReshown, 0, OnLoad::Taken},
    };
    for (const Word& w : words) *w.global = w.value;
    std::string save;
    ASSERT_EQ(EncodeCurrentGame(&save), SaveProblem::None);
    const std::vector<int32_t> counters = SectionWords(save, "CNTR");
    const std::vector<int32_t> game = SectionWords(save, "GAME");
    ASSERT_EQ(counters.size(), 9u);
    ASSERT_EQ(game.size(), 12u);

    for (const Word& w : words) *w.global = w.value + 100;
    ASSERT_EQ(LoadGameFromBytes(save), SaveProblem::None);
    for (const Word& w : words) {
        SCOPED_TRACE(std::string(w.section) + " word " + std::to_string(w.index));
        const std::vector<int32_t>& section = std::strcmp(w.section, "CNTR") == 0 ? counters : game;
        EXPECT_EQ(section[static_cast<std::size_t>(w.index)], w.value);
        switch (w.on_load) {
            case OnLoad::Taken: EXPECT_EQ(*w.global, w.value); break;
            case OnLoad::HeldKeysInstead: EXPECT_EQ(*w.global, 0); break;  // no key is held
            case OnLoad::KeptAsIs: EXPECT_EQ(*w.global, w.value + 100); break;
        }
    }
}

// Every bad file is refused with its own reason, and the game is left exactly as it was.
TEST_F(SavedGameTest, BadFilesAreRefusedAndChangeNothing) {
    // With h as the header's length, b[h + n] is byte n of the body and b[h - 1] the last byte of
    // the header.
    const std::size_t h = kSaveHeaderBytes;
    struct Case {
        const char* name;
        std::function<std::string()> bytes;  // empty function: no file at all
        SaveProblem expected;
    };
    // The early cases damage the raw file, so the header or the body checksum gives them away.
    // From the renamed section on, the cases go through Reencoded, whose matching checksum lets
    // the damage reach the checks on the values themselves.
    const std::vector<Case> cases = {
        {"missing", nullptr, SaveProblem::Missing},
        {"empty", [] { return std::string(); }, SaveProblem::NotASave},
        {"text", [] { return std::string("level1.dat\n"); }, SaveProblem::NotASave},
        {"header cut short", [&] { return good_.substr(0, 20); }, SaveProblem::Truncated},
        {"body cut short", [&] { return good_.substr(0, good_.size() - 100); }, SaveProblem::Truncated},
        {"a byte too many", [&] { return good_ + 'x'; }, SaveProblem::Corrupt},
        {"a body byte changed", [&] { std::string b = good_; b[h + 5000] ^= 1; return b; }, SaveProblem::Corrupt},
        {"body checksum changed", [&] { std::string b = good_; b[h - 1] ^= 1; return b; }, SaveProblem::Corrupt},
        {"another format version", [&] { std::string b = good_; b[8] = 99; return b; }, SaveProblem::OtherVersion},
        {"another level file", [&] { std::string b = good_; b[16] ^= 1; return b; }, SaveProblem::OtherLevel},
        {"a level with no file", [&] { std::string b = good_; b[12] = 7; return b; }, SaveProblem::OtherLevel},
        {"a section renamed",
         [&] { return Reencoded([](std::string& body) { body[0] = 'X'; }); }, SaveProblem::BadContents},
        {"a player outside the table",
         [&] { return Reencoded([](std::string& body) { std::memset(&body[8], 0x7F, 4); }); },
         SaveProblem::BadContents},
        {"an unknown game state",
         [&] {
             return Reencoded([](std::string& body) {
                 // A section starts with a four-letter tag and a four-byte size, so its data
                 // begins 8 bytes after the tag. The player case above relies on the same layout
                 // when it writes at body[8].
                 const std::size_t game = body.find("GAME");
                 body[game + 8] = 5;
             });
         },
         SaveProblem::BadContents},
        {"a bot block of another version",
         [&] {
             return Reencoded([](std::string& body) {
                 // The bot block ends the body, so counting its size back from the end gives the
                 // block's first byte.
                 body[body.size() - static_cast<std::size_t>(tovik_state_size())] ^= 1;
             });
         },
         SaveProblem::BotStateRefused},
        {"a bot block cut short",
         [&] {
             return Reencoded([](std::string& body) {
                 // The search runs from the end because the bot section is the last one, and the
                 // same letters could turn up by chance in earlier data.
                 const std::size_t bots = body.rfind("BOTS");
                 body.resize(body.size() - 4);
                 // The size field shrinks by the same 4 bytes as the body. The section is then
                 // well formed, and only the bot block itself is left to be refused.
                 const uint32_t size = static_cast<uint32_t>(tovik_state_size() - 4);
                 std::memcpy(&body[bots + 4], &size, 4);
             });
         },
         SaveProblem::BotStateRefused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with no file, so "missing" cannot find the one left by the case before
        // it.
        std::remove(SaveSlotPath().value().c_str());
        // An empty std::function tests false here; calling it would throw.
        if (c.bytes) WriteFile(SaveSlotPath().value(), c.bytes());
        EXPECT_EQ(LoadGameFrom(SaveSlotPath().value()), c.expected);
        EXPECT_EQ(ComputeStateChecksum(), now_);
        EXPECT_EQ(BotState(), bots_now_);
    }
}

TEST_F(SavedGameTest, ChangedLevelFileOrFolderInPlaceIsRefused) {
    LevelOptions changed;
    // Only the closing text differs from the level that was saved. The save file itself is still
    // good, so the refusal comes from the level alone.
    changed.closing_lines = {"another ending"};
    WriteLevelFile(dir_.Path(), changed);
    EXPECT_EQ(LoadGameFrom(SaveSlotPath().value()), SaveProblem::OtherLevel);
    EXPECT_EQ(ComputeStateChecksum(), now_);

    // mkdir fails if the name is taken, so the save file has to go first.
    std::remove(SaveSlotPath().value().c_str());
    ASSERT_EQ(mkdir(SaveSlotPath().value().c_str(), 0700), 0);
    EXPECT_EQ(LoadGameFrom(SaveSlotPath().value()), SaveProblem::NotAFile);
    std::string detail;
    // A file cannot be renamed over a folder, so saving must report failure, and the folder must
    // still be there afterwards.
    EXPECT_EQ(SaveGameTo(SaveSlotPath().value(), &detail), SaveProblem::CannotWrite);
    struct stat info;
    ASSERT_EQ(stat(SaveSlotPath().value().c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(ComputeStateChecksum(), now_);
}

TEST_F(SavedGameTest, FailedWriteKeepsTheOldSave) {
    // The disk is full, as a file size limit makes it: the write fails before the rename.
    struct rlimit before;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    // By default SIGXFSZ ends the process. Once it is ignored, a write past the limit returns an
    // error that the save code can report, so this has to come before the limit is set.
    const auto old_handler = signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = before;
    // Only the soft limit is lowered. The hard limit stays, so the old value can be put back
    // without special rights.
    small.rlim_cur = 16;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string detail;
    const SaveProblem problem = SaveGameTo(SaveSlotPath().value(), &detail);
    // The limit applies to the whole process, so it is lifted before the expectations, whose own
    // output might go to a file.
    setrlimit(RLIMIT_FSIZE, &before);
    signal(SIGXFSZ, old_handler);
    EXPECT_EQ(problem, SaveProblem::CannotWrite);
    EXPECT_FALSE(detail.empty());
    EXPECT_EQ(ReadFile(SaveSlotPath().value()), good_);
}

// Hands the key straight to the window procedure, so the tests need no message loop.
void Press(uint32_t key) { WindowProcedure(platform::MsgKeyDown, key, 0); }

TEST_F(SavedGameTest, KeysSaveInPlayAndLoadInPlayOnTheLossScreenAndInTheMenu) {
    // Taken before F5 is pressed, so the comparisons below would also catch a save that disturbed
    // the game.
    const StateChecksum at_f5 = ComputeStateChecksum();
    Press(platform::KeyF5);
    Actors[PlayerIndex].X = 3333;
    for (const int32_t state : {Play, Lost, Menu}) {
        SCOPED_TRACE(state);
        GameState = state;
        Press(platform::KeyF9);
        EXPECT_EQ(ComputeStateChecksum(), at_f5);
        EXPECT_EQ(GameState, Play);
        // The position is spoiled again for the next state; otherwise a load ignored there would
        // still find the matching checksum.
        Actors[PlayerIndex].X = 3333;
    }
    // F5 outside play saves nothing.
    const std::string before = ReadFile(SaveSlotPath().value());
    GameState = Menu;
    Press(platform::KeyF5);
    EXPECT_EQ(ReadFile(SaveSlotPath().value()), before);
}

TEST_F(SavedGameTest, RebindingMovesBothActions) {
    SaveKeys = {platform::KeyF6, platform::KeyF7};
    std::remove(SaveSlotPath().value().c_str());
    Press(platform::KeyF5);
    // The wait matters for a file that should be absent too: a save still being written could
    // otherwise be missed.
    WaitForSaves();
    EXPECT_FALSE(std::ifstream(SaveSlotPath().value()).good());
    Press(platform::KeyF6);
    WaitForSaves();
    EXPECT_TRUE(std::ifstream(SaveSlotPath().value()).good());
}

TEST_F(SavedGameTest, NewGameKeepsTheOldSaveUntilItsFirstObjective) {
    AutoSaveAfterObjective();  // the main loop's first look
    // The path is kept by value because SaveSlotPath() gives another one once the new game has
    // saved at its first objective.
    const std::string quick = SaveSlotPath().value();
    ResetWorld();
    StartNewGame();
    ResumeFromMenu();
    AutoSaveAfterObjective();
    WaitForSaves();
    EXPECT_EQ(SaveSlotPath().value(), quick);
    NoteObjectiveReached();
    AutoSaveAfterObjective();
    WaitForSaves();
    EXPECT_NE(SaveSlotPath().value(), quick);
    EXPECT_EQ(ReadFile(quick), good_);
    const StateChecksum at_objective = ComputeStateChecksum();
    Actors[PlayerIndex].X = 4444;
    ASSERT_EQ(LoadGameFrom(SaveSlotPath().value()), SaveProblem::None);
    EXPECT_EQ(ComputeStateChecksum(), at_objective);
}

// The fixture's player stands in checkpoint 1, whose empty script runs on every tick
// and sets no objective: no save for it.
TEST_F(SavedGameTest, ACheckpointScriptThatChangesNothingSavesNothing) {
    AutoSaveAfterObjective();
    ASSERT_EQ(CurrentCheckpoint, 1);
    // The script run by TestCheckpoint must leave this number as it is, and the slot must still
    // hold the fixture's save afterwards.
    const uint32_t serial = ObjectiveSerial;
    TestCheckpoint();
    EXPECT_EQ(ObjectiveSerial, serial);
    AutoSaveAfterObjective();
    EXPECT_EQ(ReadFile(SaveSlotPath().value()), good_);
}

TEST_F(SavedGameTest, NoSaveOfALostOrUnstartedGame) {
    GameState = Lost;
    ResumeState = Lost;
    std::string detail;
    EXPECT_EQ(SaveGameTo(SaveSlotPath().value(), &detail), SaveProblem::NothingToSave);
    EXPECT_EQ(ReadFile(SaveSlotPath().value()), good_);
}

}  // namespace
