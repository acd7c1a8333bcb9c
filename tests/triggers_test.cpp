#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "game/button_drawing.h"
#include "sim/triggers.h"
#include "sim/weapons.h"
#include "world/game_state.h"
#include "world/world.h"

namespace {

class TriggersTest : public ::testing::Test {
protected:
    // The continue button is enabled by hand because a lost game disables it. The case loops also
    // depend on this function clearing the previous case's message.
    void SetUp() override {
        ResetWorld();
        ResetGameState();
        ResetWeapons();
        Buttons[kContinueButton].Disabled = 0;
        GameState = Play;
        ResumeState = Play;
        PlaceActors(4);
        PlayerIndex = 0;
    }
    // Actors 0..last with Id = index, alive, spread out.
    static void PlaceActors(int32_t last) {
        // The argument is the last index, not a count: 4 places five actors. Records above it are
        // left as they are.
        LastActor = last;
        for (int32_t i = 0; i <= last; ++i) {
            Actors[i] = Actor{};
            Actors[i].Id = i;
            Actors[i].Hp = 50;
            Actors[i].X = 100 + 100 * i;
            Actors[i].Y = 500;
            SetActorSize(Actors[i], 10);
        }
    }
    // Replacing the whole record also puts Killed back to 0, so a test that needs another start
    // value must set it afterwards. Count is separate from the number of members, and neither the
    // members nor the script are checked against the size of their tables.
    static void SetKillList(int32_t n, std::vector<int8_t> members, int32_t count, const char* script) {
        KillList& list = KillLists[n];
        list = KillList{};
        std::copy(members.begin(), members.end(), list.Members);
        list.Count = count;
        list.Active = 1;
        std::strcpy(list.Script, script);
    }
    // Lists Ids in table order, which shows which record moved where. It does not look at Hp, so a
    // dead actor awaiting its sweep is included.
    static std::vector<int32_t> LiveIds() {
        std::vector<int32_t> ids;
        for (int32_t i = 0; i <= LastActor; ++i) ids.push_back(Actors[i].Id);
        return ids;
    }
};

}  // namespace

TEST_F(TriggersTest, SweepRemovesOneOfTwoNeighbouringDeadPerPassAndCountsEachOnce) {
    PlaceActors(5);
    Actors[2].Hp = 0;
    // Zero and negative Hp both count as dead.
    Actors[5].Hp = -4;
    SetKillList(0, {2, 5}, 2, "mALLm");
    SweepDeadActors();
    // Record 5, dead as well, moved into index 2 and waits for the next sweep.
    EXPECT_EQ(LastActor, 4);
    EXPECT_EQ(LiveIds(), (std::vector<int32_t>{0, 1, 5, 3, 4}));
    EXPECT_EQ(KillLists[0].Killed, 1);
    SweepDeadActors();
    // Record 5 is removed from index 2 in turn, and the last record, Id 4, takes its place. This
    // second kill reaches Count, so the script runs now.
    EXPECT_EQ(LiveIds(), (std::vector<int32_t>{0, 1, 4, 3}));
    EXPECT_EQ(KillLists[0].Killed, 2);
    EXPECT_STREQ(MessageLine, "ALL");
    EXPECT_EQ(GameState, Play);
}

TEST_F(TriggersTest, PlayersRecordMovedIntoAFreedIndexKeepsBeingThePlayer) {
    PlayerIndex = 4;
    Actors[1].Hp = 0;
    SweepDeadActors();
    // The player was the last record and filled the gap at index 1, so PlayerIndex has to follow
    // it or another character would become the player.
    EXPECT_EQ(PlayerIndex, 1);
    EXPECT_EQ(Actors[1].Id, 4);
    EXPECT_EQ(LastActor, 3);
    EXPECT_EQ(GameState, Play);
}

TEST_F(TriggersTest, PlayersDeathLosesTheGame) {
    struct Case {
        int32_t player;
        int32_t player_index_after;
    };
    // PlayerIndex stays where the player died, even when another record moved there.
    for (const Case c : {Case{1, 1}, Case{4, 4}}) {
        SetUp();
        PlayerIndex = c.player;
        Actors[c.player].Hp = 0;
        SweepDeadActors();
        EXPECT_EQ(GameState, Lost) << c.player;
        EXPECT_EQ(ResumeState, Lost) << c.player;
        EXPECT_EQ(Buttons[kContinueButton].Disabled, 1) << c.player;
        EXPECT_EQ(PlayerIndex, c.player_index_after) << c.player;
        EXPECT_EQ(LastActor, 3) << c.player;
    }
}

TEST_F(TriggersTest, KillListScriptRunsOnceOnTheLastKillInAnyOrder) {
    // Must start in ascending order, because next_permutation stops after the last ordering; from
    // here it covers all six.
    std::vector<int32_t> order = {3, 7, 9};
    do {
        SetUp();
        SetKillList(0, {3, 7, 9}, 3, "mRANm");
        std::vector<int32_t> ran_at;
        // Ids 4 and 8 are not members. One falls between the kills and one after the last, and
        // neither may count or run the script again.
        for (int32_t id : {order[0], 4, order[1], order[2], 8}) {
            // Emptied before each kill, so that a text found afterwards belongs to that kill.
            MessageLine[0] = '\0';
            CountKill(id);
            if (std::string(MessageLine) == "RAN") ran_at.push_back(id);
        }
        EXPECT_EQ(ran_at, std::vector<int32_t>{order[2]});
        EXPECT_EQ(KillLists[0].Killed, 3);
    } while (std::next_permutation(order.begin(), order.end()));
}

TEST_F(TriggersTest, KillsWhileTheListIsInactiveAreNeverCounted) {
    SetKillList(0, {3, 7, 9}, 3, "mRANm");
    KillLists[0].Active = 0;
    CountKill(3);
    KillLists[0].Active = 1;
    // The kill of 3 is lost for good, so these two bring Killed to 2 of 3 and the script does not
    // run.
    CountKill(7);
    CountKill(9);
    EXPECT_EQ(KillLists[0].Killed, 2);
    EXPECT_STREQ(MessageLine, "");
}

TEST_F(TriggersTest, KillCountingEdgeCases) {
    struct Case {
        const char* what;
        std::vector<int8_t> members;
        int32_t count, killed_before, killed_id;
        int32_t killed_after;
        bool script_ran;
    };
    // The script runs when Killed equals Count, not whenever it is at least that: going from 2 to
    // 3 with Count 2 runs nothing. Members are compared as signed values, so the byte -56 matches
    // Id -56 but not Id 200, which has the same low byte.
    const Case cases[] = {
        {"an Id listed twice counts twice", {4, 4}, 2, 0, 4, 2, true},
        {"a kill past Count runs nothing more", {3, 4}, 2, 2, 3, 3, false},
        {"Killed kept from an earlier turn counts on", {3, 4}, 2, 1, 3, 2, true},
        {"members are signed bytes", {-56}, 1, 0, -56, 1, true},
        {"a byte never equals a larger Id", {-56}, 1, 0, 200, 0, false},
        {"only the first Count entries", {5, 6}, 1, 0, 6, 0, false},
    };
    for (const Case& c : cases) {
        SetUp();
        SetKillList(0, c.members, c.count, "mRANm");
        KillLists[0].Killed = c.killed_before;
        CountKill(c.killed_id);
        EXPECT_EQ(KillLists[0].Killed, c.killed_after) << c.what;
        EXPECT_EQ(std::string(MessageLine) == "RAN", c.script_ran) << c.what;
    }
    // A Count beyond the member table stops at its end.
    SetUp();
    // All entries hold 3, so a single kill counts once per entry and Killed shows how many entries
    // were scanned: the table's size, not 500.
    SetKillList(0, std::vector<int8_t>(kKillListMembers, 3), 500, "");
    CountKill(3);
    EXPECT_EQ(KillLists[0].Killed, kKillListMembers);
}

TEST_F(TriggersTest, ScriptSelectingAnotherKillListMakesTheScanGoOnInIt) {
    // Entry 0 matches and reaches Count 1, so the script selects list 1. The scan goes on at entry
    // 1, now in list 1 and up to its Count of 2. It finds 3 there, which raises Killed from 1 to 2
    // and runs that script too.
    SetKillList(0, {3, 3}, 1, "l01");
    // Entry 1 comes from list 1 once list 0's script has selected it.
    SetKillList(1, {0, 3}, 2, "mSECONDm");
    KillLists[1].Active = 0;
    KillLists[1].Killed = 1;
    CountKill(3);
    EXPECT_EQ(CurrentKillList, 1);
    EXPECT_EQ(KillLists[0].Killed, 1);
    EXPECT_EQ(KillLists[1].Killed, 2);
    EXPECT_STREQ(MessageLine, "SECOND");
}

TEST_F(TriggersTest, CheckpointFiresWhenAVertexOfThePlayersOctagonLiesInItsBox) {
    // The player (radius 10, diagonal 7) stands at (500, 500).
    struct Case {
        const char* what;
        CheckpointRect box;
        int32_t state, active;
        bool fires;
    };
    // Borders belong to the box: the right vertex at 500 + 10 = 510 fires with a left border of
    // 510 but not of 511. The vertices alone are tested, so a box from 495 to 505 around the
    // player's centre does not fire.
    const Case cases[] = {
        {"right vertex on the left border", {510, 400, 600, 600}, Play, 1, true},
        {"one unit beyond", {511, 400, 600, 600}, Play, 1, false},
        {"diagonal vertex on a corner", {507, 507, 600, 600}, Play, 1, true},
        {"box inside the octagon, no vertex in it", {495, 495, 505, 505}, Play, 1, false},
        {"box around the whole octagon", {0, 0, 2999, 2999}, Play, 1, true},
        {"paused in the menu", {0, 0, 2999, 2999}, Menu, 1, false},
        {"checkpoint not active", {0, 0, 2999, 2999}, Play, 0, false},
    };
    for (const Case& c : cases) {
        SetUp();
        Actors[0].X = 500;
        Actors[0].Y = 500;
        CurrentCheckpoint = 3;
        CurrentCheckpointRect = c.box;
        Checkpoints[3].Active = c.active;
        std::strcpy(Checkpoints[3].Script, "mINm");
        // Set after SetUp, which would otherwise put it back to Play.
        GameState = c.state;
        TestCheckpoint();
        EXPECT_EQ(std::string(MessageLine) == "IN", c.fires) << c.what;
    }
}

TEST_F(TriggersTest, CheckpointTestIgnoresAPlayerIndexOutsideTheTable) {
    // The box is vast and the checkpoint active, so a position read through a bad index would very
    // likely fire the script and show as a message.
    CurrentCheckpointRect = {-100000, -100000, 100000, 100000};
    Checkpoints[0].Active = 1;
    std::strcpy(Checkpoints[0].Script, "mINm");
    for (int32_t index : {-1, kActorCapacity}) {
        PlayerIndex = index;
        TestCheckpoint();
        EXPECT_STREQ(MessageLine, "") << index;
    }
}
