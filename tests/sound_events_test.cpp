// What the game lets the player hear: each event of the world leaves one sound event,
// placed from where the player stood when it happened; nothing is left while nobody
// listens; and listening changes nothing in the world.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "audio/sound_events.h"
#include "audio/world_listener.h"
#include "shell/state_checksum.h"
#include "game/tick_reactions.h"
#include "sim/tick.h"
#include "sim/weapons.h"
#include "tovik/tovik.h"
#include "world/event_script.h"
#include "world/game_state.h"
#include "world/projectiles.h"
#include "world/world.h"
#include "world_fixture.h"

namespace {

constexpr int32_t kPistol = 3;    // hitscan, damage 7
constexpr int32_t kLauncher = 5;  // projectiles, damage 10
constexpr int32_t kNeutralSide = 0;

class SoundEventsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetPlayWorld();
        WeaponTypes[kPistol] = WeaponType{kWeaponHitscan, 0, 1000, 7, {}};
        WeaponTypes[kLauncher] = WeaponType{kWeaponProjectile, 0, 0, 10, {}};
        ResetBotSlots();
        GameSoundQueue().Clear();
        TickEvents().Clear();
        SetSoundListening(true);
    }
    void TearDown() override {
        SetSoundListening(false);
        GameSoundQueue().Clear();
    }
    static Actor& AddActor(int32_t x, int32_t y, int32_t heading = 0) {
        Actor& a = PlaceActor(x, y, 10);
        a.Heading = heading;
        a.Side = kNeutralSide;
        a.Hp = 10;
        a.Weapon = kPistol;
        a.Range = 1000;
        return a;
    }
    // What the game lets be heard of the events left so far, as after a tick.
    static std::vector<SoundEvent> Heard() {
        ReactToTick();
        std::vector<SoundEvent> events;
        SoundEvent e;
        while (GameSoundQueue().Pop(&e)) events.push_back(e);
        return events;
    }
    static std::vector<SoundEffect> Effects(const std::vector<SoundEvent>& events) {
        std::vector<SoundEffect> out;
        for (const SoundEvent& e : events) out.push_back(e.effect);
        return out;
    }
};

using E = SoundEffect;

TEST_F(SoundEventsTest, AShotIsHeardByItsWeaponAndItsHitsAndTheDeath) {
    Actor& player = AddActor(1000, 1000, 0);
    player.FireHeld = 1;
    player.Hp = 100;
    AddActor(1000, 900);  // straight ahead, two shots from death
    SimulationTick();
    const std::vector<SoundEvent> first = Heard();
    EXPECT_EQ(Effects(first), (std::vector<E>{E::Shot3, E::CharacterHit}));
    EXPECT_FLOAT_EQ(first[0].gain, 1.0f);
    EXPECT_NEAR(first[0].pan, 0.0f, 1e-6f);
    EXPECT_LT(first[1].gain, 1.0f);
    SimulationTick();  // the player's trigger rests every other tick
    EXPECT_TRUE(Heard().empty());
    SimulationTick();
    EXPECT_EQ(Effects(Heard()), (std::vector<E>{E::Shot3, E::CharacterDeath}));
}

TEST_F(SoundEventsTest, DamageToThePlayerIsHeardAsItsOwn) {
    AddActor(1000, 1000).Hp = 20;
    AddActor(1200, 1000);
    struct Case {
        const char* name;
        int32_t target, damage, debug;
        std::vector<E> heard;
    };
    const Case cases[] = {
        {"no damage", 0, 0, 0, {}},
        {"the player in debug mode", 0, 5, 1, {}},
        {"the player hit", 0, 5, 0, {E::PlayerHit}},
        {"a character hit", 1, 5, 0, {E::CharacterHit}},
        {"the player killed", 0, 1000, 0, {E::PlayerDeath}},
        {"the player once dead", 0, 5, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DebugMode = c.debug;
        ApplyDamage(c.target, c.damage);
        EXPECT_EQ(Effects(Heard()), c.heard);
    }
    DebugMode = 0;
}

TEST_F(SoundEventsTest, ALaunchAndItsImpactOnAWall) {
    AddActor(1000, 1000, 90);
    ShotSlots[0].Request = 1;
    Actors[0].Weapon = kLauncher;
    Walls[++LastWall] = Wall{1100, 900, 1110, 1100};  // ahead of the player, who looks east
    SimulationTick();
    EXPECT_EQ(Effects(Heard()), (std::vector<E>{E::Launch}));
    ShotSlots[0].Request = 0;
    std::vector<E> later;
    for (int i = 0; i < 10; ++i) {
        SimulationTick();
        for (E e : Effects(Heard())) later.push_back(e);
    }
    EXPECT_EQ(later, (std::vector<E>{E::Impact}));
    EXPECT_EQ(LastProjectile, -1);
}

TEST_F(SoundEventsTest, WhatScriptsDoIsHeardAfterTheTick) {
    AddActor(1000, 1000).Hp = 100;
    Walls[++LastWall] = Wall{1050, 900, 1060, 1100};
    Walls[++LastWall] = Wall{1050, 900, 1060, 910};
    DoorCount = 1;
    Doors[0] = Door{0, 1};
    SimulationTick();
    EXPECT_TRUE(Heard().empty());
    struct Case {
        const char* script;
        std::vector<E> heard;
    };
    const Case cases[] = {
        {"d00", {E::Door}},
        {"d00", {E::Door}},  // closing again
        {"d00d00", {E::Door, E::Door}},  // opened and closed within one tick
        {"d01", {}},         // no such door
        {"mGo to the gatem", {E::Message}},
        {"mGo to the gatem", {E::Message}},  // the next objective with the same line
        {"mm", {}},  // the line emptied
        {"n", {E::LevelWon}},
        {"s001", {E::Picture}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        RunScript(c.script);
        SimulationTick();
        EXPECT_EQ(Effects(Heard()), c.heard);
    }
}

TEST_F(SoundEventsTest, ANewLevelsWallsAreNoDoors) {
    AddActor(1000, 1000).Hp = 100;
    Walls[++LastWall] = Wall{1050, 900, 1060, 1100};
    Walls[++LastWall] = Wall{1050, 900, 1060, 910};
    DoorCount = 1;
    Doors[0] = Door{0, 1};
    SimulationTick();
    Walls[0] = Wall{10, 10, 20, 20};
    CurrentLevel = 1;
    SimulationTick();
    EXPECT_TRUE(Heard().empty());
}

TEST_F(SoundEventsTest, FarOffTheScreenNothingIsHeard) {
    const PlayerPose player{1000, 1000, 0};
    PostSoundFrom(player, E::Impact, 3000, 1000);
    PostSoundFrom(player, E::Impact, 1000, 1400);
    const std::vector<SoundEvent> heard = Heard();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_NEAR(heard[0].pan, 0.0f, 1e-6f);
}

// The player fires and walks on in the same tick: the shot is heard where the player
// stood when firing, at full loudness, and not from where the tick left the player.
TEST_F(SoundEventsTest, ASoundIsPlacedFromWhereThePlayerStoodWhenItHappened) {
    Actor& player = AddActor(1000, 1000, 90);
    player.FireHeld = 1;
    MoveKeys = kMoveForward;
    SimulationTick();
    ASSERT_NE(player.X, 1000) << "the player did not move";
    const std::vector<SoundEvent> heard = Heard();
    ASSERT_EQ(Effects(heard), (std::vector<E>{E::Shot3}));
    EXPECT_FLOAT_EQ(heard[0].gain, 1.0f);
    MoveKeys = 0;
}

TEST_F(SoundEventsTest, NothingIsLeftWhileNobodyListens) {
    SetSoundListening(false);
    Actor& player = AddActor(1000, 1000, 0);
    player.FireHeld = 1;
    AddActor(1000, 900);
    PostSound(E::MenuButton);
    SimulationTick();
    RunScript("mHellom");
    SimulationTick();
    EXPECT_TRUE(Heard().empty());
}

// A fight with shots, launches, hits, deaths and doors, run with and without listening
// (and with a ring that overflows): the world ends the same bit for bit.
TEST_F(SoundEventsTest, ListeningChangesNothingInTheWorld) {
    auto run = [this](bool listening) {
        SetUp();
        SetSoundListening(listening);
        Actor& player = AddActor(1000, 1000, 0);
        player.FireHeld = 1;
        player.Hp = 1000;
        for (int i = 0; i < 30; ++i) {
            Actor& bot = AddActor(800 + (i % 6) * 70, 600 + (i / 6) * 60, (i * 37) % 360);
            bot.Side = kSideHostile;
            bot.Hp = 40;
            if (i % 3 == 0) bot.Weapon = kLauncher;
        }
        Walls[++LastWall] = Wall{700, 500, 710, 1200};
        Walls[++LastWall] = Wall{700, 500, 710, 510};
        DoorCount = 1;
        Doors[0] = Door{0, 1};
        for (int tick = 0; tick < 300; ++tick) {
            if (tick % 40 == 0) RunScript("d00");
            player.Heading = (player.Heading + 7) % 360;
            SimulationTick();
            ReactToTick();
        }
        return ComputeStateChecksum();
    };
    const StateChecksum quiet = run(false);
    const StateChecksum heard = run(true);
    EXPECT_GT(GameSoundQueue().Dropped(), 0u) << "the ring never filled";
    EXPECT_EQ(quiet, heard);
}

}  // namespace
