// What happened, said once: every shot, hit, death, door, message, picture and won
// level leaves its own event with what it was and where, however often it happens in
// one tick; a full list keeps the first events and counts the rest; and the list is no
// part of the state a demo checks.
#include <gtest/gtest.h>

#include <vector>

#include "shell/state_checksum.h"
#include "sim/tick.h"
#include "sim/weapons.h"
#include "tovik/tovik.h"
#include "world/event_script.h"
#include "world/game_state.h"
#include "world/picture.h"
#include "world/projectiles.h"
#include "world/tick_events.h"
#include "world/world.h"
#include "world_fixture.h"

namespace {

using K = TickEventKind;
constexpr int32_t kPistol = 3;  // hitscan, damage 7

// An event as a test compares it: what, which and where.
struct Seen {
    K kind;
    int32_t detail, x, y;
    bool operator==(const Seen&) const = default;
};

void PrintTo(const Seen& s, std::ostream* os) {
    *os << "{kind " << static_cast<int>(s.kind) << ", detail " << s.detail << ", at " << s.x << "," << s.y << "}";
}

class TickEventsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetPlayWorld();
        ResetPictures();
        WeaponTypes[kPistol] = WeaponType{kWeaponHitscan, 0, 1000, 7, {}};
        ResetBotSlots();
        TickEvents().Clear();
    }
    static Actor& AddActor(int32_t x, int32_t y, int32_t heading = 0) {
        Actor& a = PlaceActor(x, y, 10);
        a.Heading = heading;
        a.Hp = 10;
        a.Weapon = kPistol;
        a.Range = 1000;
        return a;
    }
    // A door of two shapes: the wall in place (middle 1055, 1000) and its spare
    // (middle 2005, 2005).
    static void AddDoor() {
        Walls[++LastWall] = Wall{1050, 900, 1060, 1100};
        Walls[++LastWall] = Wall{2000, 2000, 2010, 2010};
        DoorCount = 1;
        Doors[0] = Door{0, 1};
    }
    static std::vector<Seen> Taken() {
        std::vector<Seen> out;
        for (const TickEvent& e : TickEvents()) out.push_back({e.kind, e.detail, e.x, e.y});
        TickEvents().Clear();
        return out;
    }
};

TEST_F(TickEventsTest, AShotItsHitsAndTheDeathAreSaidWithTheWeaponAndThePlaces) {
    Actor& player = AddActor(1000, 1000, 0);
    player.FireHeld = 1;
    player.Weapon = 6;
    WeaponTypes[6] = WeaponType{kWeaponHitscan, 0, 1000, 7, {}};
    AddActor(1000, 900);  // straight ahead, two shots from death
    SimulationTick();
    EXPECT_EQ(Taken(), (std::vector<Seen>{{K::Shot, 6, 1000, 1000}, {K::Hit, 1, 1000, 900}}));
    SimulationTick();
    SimulationTick();
    EXPECT_EQ(Taken(), (std::vector<Seen>{{K::Shot, 6, 1000, 1000}, {K::Death, 1, 1000, 900}}));
}

TEST_F(TickEventsTest, ThePlayersHurtIsAKindOfItsOwn) {
    AddActor(1000, 1000).Hp = 20;
    ApplyDamage(0, 5);
    ApplyDamage(0, 5);
    ApplyDamage(0, 1000);
    ApplyDamage(0, 5);  // once dead nothing more happens to it
    EXPECT_EQ(Taken(), (std::vector<Seen>{{K::PlayerHit, 0, 1000, 1000},
                                          {K::PlayerHit, 0, 1000, 1000},
                                          {K::PlayerDeath, 0, 1000, 1000}}));
}

// Each script command that changes what the player sees or hears says so each time it
// runs, also twice in one script or with the same text as before.
TEST_F(TickEventsTest, EveryScriptCommandIsSaidEachTimeItRuns) {
    AddActor(500, 500);
    AddDoor();
    struct Case {
        const char* script;
        std::vector<Seen> said;
    };
    const Case cases[] = {
        {"d00", {{K::Door, 0, 1055, 1000}}},
        {"d00d00", {{K::Door, 0, 2005, 2005}, {K::Door, 0, 1055, 1000}}},
        {"d05", {}},
        {"mHim", {{K::Message, 2, 0, 0}}},
        {"mHimmHim", {{K::Message, 2, 0, 0}, {K::Message, 2, 0, 0}}},
        {"mm", {{K::Message, 0, 0, 0}}},
        {"mHi", {}},  // no closing m: the line is kept
        {"a01w0003c0001t0001000100", {}},
        {"s007a01", {{K::Picture, 7, 0, 0}}},
        {"n", {{K::LevelWon, 0, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        RunScript(c.script);
        EXPECT_EQ(Taken(), c.said);
    }
}

TEST_F(TickEventsTest, AnEventIsSeenFromWhereThePlayerStoodThen) {
    AddActor(1000, 2000, 45);
    NoteTickEvent(K::Impact, 0, 5, 6);
    PlayerIndex = -5;  // a level without a player: seen from the origin
    NoteTickEvent(K::Impact, 0, 5, 6);
    ASSERT_EQ(TickEvents().Size(), 2);
    const TickEvent& first = TickEvents().begin()[0];
    const TickEvent& second = TickEvents().begin()[1];
    EXPECT_EQ((std::vector<int32_t>{first.player.x, first.player.y, first.player.heading}),
              (std::vector<int32_t>{1000, 2000, 45}));
    EXPECT_EQ((std::vector<int32_t>{second.player.x, second.player.y, second.player.heading}),
              (std::vector<int32_t>{0, 0, 0}));
}

// A checkpoint whose script names no next objective runs again at each test of a tick:
// its door is toggled far more often than the list holds.
TEST_F(TickEventsTest, AFullListKeepsTheFirstEventsAndCountsTheRest) {
    AddActor(500, 500);
    AddDoor();
    const int32_t extra = 7;
    for (int32_t i = 0; i < TickEventList::kCapacity + extra; ++i) RunScript("d00");
    EXPECT_EQ(TickEvents().Size(), TickEventList::kCapacity);
    EXPECT_EQ(TickEvents().Dropped(), static_cast<uint32_t>(extra));
    EXPECT_EQ(TickEvents().begin()[0].x, 1055);
    EXPECT_EQ(TickEvents().begin()[1].x, 2005);
    TickEvents().Clear();
    EXPECT_EQ(TickEvents().Size(), 0);
    EXPECT_EQ(TickEvents().Dropped(), 0u);
}

TEST_F(TickEventsTest, TheListIsNoPartOfTheCheckedState) {
    AddActor(500, 500);
    const StateChecksum before = ComputeStateChecksum();
    for (int32_t i = 0; i < 20; ++i) NoteTickEvent(K::Impact, i, i, i);
    EXPECT_EQ(ComputeStateChecksum(), before);
}

}  // namespace
