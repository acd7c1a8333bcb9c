/*
 * Runs short command strings through RunScript and checks the globals they change: actors, walls,
 * checkpoints, kill lists, the message line and the game state. The commands write into shared
 * state, so the tests that loop over a table of cases call SetUp again before each one. A result
 * of 0 goes with a script that was read to its end or left at n or at a shown picture. A result of
 * 1 goes with one that was refused or stopped at a command it could not carry out; what earlier
 * commands did then stays done.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/cp1251.h"
#include "sim/weapons.h"
#include "test_support.h"
#include "world/event_script.h"
#include "world/game_state.h"
#include "world/picture.h"
#include "world/world.h"

namespace {

// Characters with Id 1, 3 and 5 at indices 0, 1 and 2; checkpoints with distinct boxes;
// two doors over walls 0/3 and 1/4.
class EventScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetWorld();
        ResetGameState();
        ResetWeapons();
        ResetPictures();
        GameState = Play;
        LastActor = 2;
        const int32_t ids[3] = {1, 3, 5};
        for (int32_t i = 0; i <= LastActor; ++i) {
            // Id and index differ for each actor, so a command that used the Id as an index would
            // change the wrong one.
            Actors[i].Id = ids[i];
            Actors[i].X = 100 * (i + 1);
            Actors[i].Y = 1000;
            Actors[i].Side = 1;
        }
        // Box n runs from n to n + 3, so the copied rectangle tells which checkpoint it came from:
        // number 5 gives Left 5 and Bottom 8.
        for (int32_t n = 0; n < kCheckpointCapacity; ++n) Checkpoints[n] = Checkpoint{n, n + 1, n + 2, n + 3, n, 0, 0, {}};
        LastWall = 2;
        // Walls 3 and 4 lie past LastWall. They are the second walls of the two doors, and a door
        // command brings them into the part in use.
        for (int32_t w = 0; w < 5; ++w) Walls[w] = Wall{w, 10 * w, w + 1, 10 * w + 1};
        DoorCount = 2;
        Doors[0] = Door{0, 3};
        Doors[1] = Door{1, 4};
        // The range is 100 * k + 50, so weapon 6 gives 650.
        for (int32_t k = 0; k < kWeaponTypeCount; ++k) WeaponTypes[k] = WeaponType{2, 0, 100 * k + 50, k, {}};
        std::strcpy(MessageLine, "old");
    }
    static int32_t Run(const std::string& script) { return RunScript(script.c_str()); }
};

}  // namespace

TEST_F(EventScriptTest, ScriptOfFiftyOneCharactersDoesNothingAtAll) {
    // The two commands take 10 characters and the blanks 40. At exactly 50 the script runs; one
    // more blank makes it 51, and it is refused before its first command.
    const std::string fifty = "c0107mNEWm" + std::string(40, ' ');
    EXPECT_EQ(Run(fifty + " "), 1);
    EXPECT_EQ(Actors[0].Side, 1);
    EXPECT_STREQ(MessageLine, "old");
    EXPECT_EQ(Run(fifty), 0);
    EXPECT_EQ(Actors[0].Side, 7);
    EXPECT_STREQ(MessageLine, "NEW");
}

TEST_F(EventScriptTest, CheckpointCommandSwitchesTheObjectiveFromTheCurrentKillList) {
    CurrentKillList = 2;
    KillLists[2].Active = 1;
    EXPECT_EQ(Run("a05"), 0);
    EXPECT_EQ(KillLists[2].Active, 0);
    EXPECT_EQ(Checkpoints[5].Active, 1);
    EXPECT_EQ(CurrentCheckpoint, 5);
    EXPECT_EQ(CurrentKillList, 2);
    EXPECT_EQ(CurrentCheckpointRect.Left, 5);
    EXPECT_EQ(CurrentCheckpointRect.Bottom, 8);

    // A count already above zero shows that making a list active does not start its count again.
    KillLists[4].Killed = 3;
    EXPECT_EQ(Run("l04"), 0);
    EXPECT_EQ(CurrentKillList, 4);
    EXPECT_EQ(Checkpoints[5].Active, 0);
    EXPECT_EQ(KillLists[4].Active, 1);
    EXPECT_EQ(KillLists[4].Killed, 3);
    EXPECT_EQ(CurrentCheckpoint, 5);
}

TEST_F(EventScriptTest, CheckpointZeroStopsTheScriptAfterEarlierCommandsTookEffect) {
    // The side becomes 2 before a00 stops the script, and c0103 is not reached.
    EXPECT_EQ(Run("c0102a00c0103"), 1);
    EXPECT_EQ(Actors[0].Side, 2);
    EXPECT_EQ(CurrentCheckpoint, 0);
}

TEST_F(EventScriptTest, DoorCommandExchangesTheTwoWallsAndASecondOneRestoresThem) {
    const Wall w0 = Walls[0];
    const Wall w3 = Walls[3];
    EXPECT_EQ(Run("d00"), 0);
    EXPECT_EQ(Walls[0].Top, w3.Top);
    EXPECT_EQ(Walls[3].Top, w0.Top);
    EXPECT_EQ(Run("d00"), 0);
    EXPECT_EQ(std::memcmp(&Walls[0], &w0, sizeof(Wall)), 0);
    EXPECT_EQ(std::memcmp(&Walls[3], &w3, sizeof(Wall)), 0);

    Wall before[5];
    std::memcpy(before, Walls, sizeof before);
    // kWallCapacity is the first index past the table, so d01 must be turned down for its wall
    // although its door number is valid.
    Doors[1].WallB = kWallCapacity;  // a door naming a wall beyond the table
    for (const char* unknown_door : {"d02", "d-1", "d99", "d01"}) {
        EXPECT_EQ(Run(unknown_door), 0) << unknown_door;
    }
    // Doors[0] still holds walls 0 and 3 here; the count alone must keep it from being used.
    DoorCount = 0;
    EXPECT_EQ(Run("d00"), 0);
    EXPECT_EQ(std::memcmp(Walls, before, sizeof before), 0);
}

TEST_F(EventScriptTest, CharacterCommandsReachCharactersByIdAndSkipMissingOnes) {
    struct Case {
        const char* script;
        int32_t index;  // the actor to look at
        int32_t x, y, side, weapon;
    };
    // In t the Id takes two characters and X and Y four each, a sign using up one of the four:
    // t03-120+340 puts Id 3 at -120, 340. A missing field reads as 0, so a bare t03 moves the
    // character to 0, 0.
    const Case cases[] = {
        {"t0301200340", 1, 120, 340, 1, 0},
        {"t03-120+340", 1, -120, 340, 1, 0},
        {"t0701200340c0304", 1, 200, 1000, 4, 0},  // no Id 7: skip 11 characters, go on
        {"t030120034", 1, 120, 34, 1, 0},           // fields cut short by the end
        {"t030120", 1, 120, 0, 1, 0},
        {"t03", 1, 0, 0, 1, 0},
        {"c0508", 2, 300, 1000, 8, 0},
        {"c0508c0502", 2, 300, 1000, 2, 0},
        {"c05-1", 2, 300, 1000, -1, 0},              // a side below 0 is taken as it is
        {"w0702c0109", 0, 100, 1000, 9, 0},         // no Id 7: skip 5 characters, go on
        {"w0503", 2, 300, 1000, 1, 3},
    };
    for (const Case& c : cases) {
        SetUp();
        EXPECT_EQ(Run(c.script), 0) << c.script;
        const Actor& a = Actors[c.index];
        EXPECT_EQ(a.X, c.x) << c.script;
        EXPECT_EQ(a.Y, c.y) << c.script;
        EXPECT_EQ(a.Side, c.side) << c.script;
        EXPECT_EQ(a.Weapon, c.weapon) << c.script;
    }
}

TEST_F(EventScriptTest, WeaponCommandArmsAndDisarmsTheCharacterAndItsLaunchSlot) {
    Actor& a = Actors[2];  // Id 5
    // The values set here differ from those expected after the command, so a field left unwritten
    // shows up.
    a.Range = 9999;
    a.FireHeld = 1;
    a.FireCooldown = 4;
    a.MuzzleFlash = 1;
    // Slots go by actor index. Id 5 sits at index 2, so slot 2 is cleared.
    ShotSlots[2] = ShotSlot{1, 6};
    ShotSlots[5] = ShotSlot{1, 6};  // the slot of index 5, not of Id 5
    EXPECT_EQ(Run("w0506"), 0);
    EXPECT_EQ(a.Weapon, 6);
    EXPECT_EQ(a.Range, 650);
    EXPECT_EQ(a.FireHeld, 0);
    EXPECT_EQ(a.FireCooldown, 0);
    EXPECT_EQ(a.MuzzleFlash, 0);
    EXPECT_EQ(ShotSlots[2].Request, 0);
    EXPECT_EQ(ShotSlots[2].Cooldown, 0);
    EXPECT_EQ(ShotSlots[5].Request, 1);
}

TEST_F(EventScriptTest, NumbersNamingNoRecordDoNothingAndTheScriptGoesOn) {
    Actors[0].Weapon = 2;
    Actors[0].Range = 77;
    Actors[0].FireHeld = 1;
    CurrentCheckpoint = 4;
    Checkpoints[4].Active = 1;
    CurrentKillList = 6;
    KillLists[6].Active = 1;
    // Unlike a00, a negative checkpoint does not end the script: c0103 still follows and sets the
    // side to 3.
    for (const char* script : {"a-1", "a-9", "l-1", "l-9", "w0108", "w01-1", "w0199"}) {
        EXPECT_EQ(Run(std::string(script) + "c0103"), 0) << script;
        EXPECT_EQ(Actors[0].Side, 3) << script;
        // Back to 1, so that the next script has to set the 3 itself.
        Actors[0].Side = 1;
    }
    EXPECT_EQ(CurrentCheckpoint, 4);
    EXPECT_EQ(Checkpoints[4].Active, 1);
    EXPECT_EQ(CurrentKillList, 6);
    EXPECT_EQ(KillLists[6].Active, 1);
    EXPECT_EQ(Actors[0].Weapon, 2);
    EXPECT_EQ(Actors[0].Range, 77);
    EXPECT_EQ(Actors[0].FireHeld, 1);
}

TEST_F(EventScriptTest, FieldsReadLikeNumberLines) {
    struct Case {
        const char* script;
        int32_t checkpoint;
    };
    // The field is two characters wide. A leading blank or plus is accepted, and reading ends at
    // the first character that is no digit, so "7x" gives 7.
    for (const Case c : {Case{"a 7", 7}, Case{"a+7", 7}, Case{"a7x", 7}, Case{"a7", 7}, Case{"a07", 7}}) {
        SetUp();
        EXPECT_EQ(Run(c.script), 0) << c.script;
        EXPECT_EQ(CurrentCheckpoint, c.checkpoint) << c.script;
    }
    SetUp();
    // The field is "x5": the x ends the number before the 5 is reached.
    EXPECT_EQ(Run("ax5"), 1);  // no digits: checkpoint 0
}

TEST_F(EventScriptTest, MessageCommandCopiesTheTextUpToTheNextM) {
    struct Case {
        const char* script;
        int32_t result;
        const char* message;
    };
    // Without a closing m the command fails and the old message stays. In mAmmBm two messages
    // follow each other and the later one remains.
    const Case cases[] = {
        {"mHELLOm", 0, "HELLO"}, {"mm", 0, ""},         {"mAmmBm", 0, "B"},
        {"mabc", 1, "old"},      {"c0102mabc", 1, "old"}, {"m", 1, "old"},
        {"mA mc0102", 0, "A "},
    };
    for (const Case& c : cases) {
        SetUp();
        EXPECT_EQ(Run(c.script), c.result) << c.script;
        EXPECT_STREQ(MessageLine, c.message) << c.script;
    }
    SetUp();
    EXPECT_EQ(Run("c0102mabc"), 1);
    EXPECT_EQ(Actors[0].Side, 2);  // the command before the failure stands
    SetUp();
    EXPECT_EQ(Run("mA mc0102"), 0);
    EXPECT_EQ(Actors[0].Side, 2);  // reading goes on past the closing m
    SetUp();
    static constexpr auto kRussian = Cp1251(u8"mВпередm");
    EXPECT_EQ(RunScript(kRussian.data()), 0);
    // Windows-1251 uses one byte a letter, so the six letters are the six bytes after the opening
    // m.
    EXPECT_EQ(std::string(MessageLine), std::string(kRussian.data() + 1, 6));
}

TEST_F(EventScriptTest, EndCommandWinsTheLevelAndIgnoresTheRest) {
    // A held key, so that its clearing by the end command can be seen.
    MoveKeys = kMoveForward;
    EXPECT_EQ(Run("c0105nc0106"), 0);
    EXPECT_EQ(GameState, Won);
    EXPECT_EQ(ResumeState, Won);
    EXPECT_EQ(MoveKeys, 0);
    EXPECT_EQ(Actors[0].Side, 5);
}

TEST_F(EventScriptTest, PictureCommandShowsThePictureAndKeepsTheRestForLater) {
    TempWorkDir dir;
    // The length of a 24-bit bitmap of 640 by 480: 54 bytes of header and 921600 of pixels.
    WriteFile("scr007.bmp", std::string(54 + 640 * 480 * 3, '\0'));
    EXPECT_EQ(Run("mGOms007a02"), 0);
    EXPECT_EQ(GameState, Picture);
    EXPECT_EQ(LoadedPicture, 7);
    EXPECT_EQ(ContinuationPending, 1);
    EXPECT_STREQ(ContinuationScript, "a02");
    EXPECT_STREQ(MessageLine, "GO");
    EXPECT_EQ(CurrentCheckpoint, 0);  // a02 waits for the picture to be dismissed

    // The continuation may itself show a picture: its rest replaces it in place.
    std::strcpy(ContinuationScript, "a03s008c0104");
    GameState = Play;
    // The script being read is also the buffer that s008 writes the rest into, so source and
    // target overlap. No scr008.bmp was written, yet the state still becomes Picture.
    EXPECT_EQ(RunScript(ContinuationScript), 0);
    EXPECT_EQ(CurrentCheckpoint, 3);
    EXPECT_STREQ(ContinuationScript, "c0104");
    EXPECT_EQ(GameState, Picture);

    // Fields cut short by the end still name the picture; the rest is empty.
    GameState = Play;
    EXPECT_EQ(Run("s7"), 0);
    EXPECT_STREQ(ContinuationScript, "");
    EXPECT_EQ(GameState, Picture);
}

TEST_F(EventScriptTest, PictureZeroStopsTheScriptWithoutLeavingPlay) {
    // Neither a continuation is stored nor a02 run: the rest of the script is lost.
    EXPECT_EQ(Run("s000a02"), 1);
    EXPECT_EQ(GameState, Play);
    EXPECT_EQ(ContinuationPending, 0);
    EXPECT_EQ(CurrentCheckpoint, 0);
}

TEST_F(EventScriptTest, UpperCaseAndOtherCharactersAreSkippedOneByOne) {
    EXPECT_EQ(Run("A01"), 0);
    EXPECT_EQ(CurrentCheckpoint, 0);
    EXPECT_EQ(Checkpoints[1].Active, 0);
    // The skipped A's digits are skipped too, one at a time: "1a02" then runs a02.
    EXPECT_EQ(Run("A1a02 N"), 0);
    EXPECT_EQ(CurrentCheckpoint, 2);
    // The capital N was skipped as well; a small n would have won the level.
    EXPECT_EQ(GameState, Play);
    EXPECT_EQ(Run(""), 0);
}
