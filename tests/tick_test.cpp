#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/button_drawing.h"
#include "sim/tick.h"
#include "sim/weapons.h"
#include "tovik/tovik.h"
#include "world/game_state.h"
#include "world/world.h"
#include "world_fixture.h"

namespace {

constexpr int32_t kHitscanWeapon = 0;   // damage 7
constexpr int32_t kLauncherWeapon = 1;  // damage 10
constexpr int32_t kNeutralSide = 0;     // bots of this side never pick a target

class TickTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetPlayWorld();
        Buttons[kContinueButton].Disabled = 0;
        WeaponTypes[kHitscanWeapon] = WeaponType{kWeaponHitscan, 0, 1000, 7, {}};
        WeaponTypes[kLauncherWeapon] = WeaponType{kWeaponProjectile, 0, 0, 10, {}};
        ResetBotSlots();
    }
    static Actor& AddActor(int32_t x, int32_t y, int32_t heading = 0, int32_t side = kNeutralSide) {
        Actor& a = PlaceActor(x, y, 10);
        a.Heading = heading;
        a.Side = side;
        a.Hp = 100;
        a.Weapon = kHitscanWeapon;
        a.Range = 1000;
        return a;
    }
    static Projectile& AddProjectile(int32_t x, int32_t y, int32_t heading, int32_t owner) {
        Projectile& p = Projectiles[++LastProjectile];
        p = Projectile{x, y, x, y, heading, 20, 20, owner};
        return p;
    }
};

}  // namespace

TEST_F(TickTest, MenuTicksOnlyPaceTheBackdrop) {
    GameState = Menu;
    AddActor(1000, 1000);
    AddProjectile(500, 500, 90, 0);
    for (int tick = 1; tick <= 103; ++tick) {
        BackdropStepDue = 0;
        SimulationTick();
        EXPECT_EQ(BackdropStepDue, 1);
        ASSERT_EQ(BackdropCycle, tick % 51) << "tick " << tick;
    }
    EXPECT_EQ(Projectiles[0].StartX, 500);
}

TEST_F(TickTest, OutsidePlayAndMenuATickChangesNothing) {
    for (int32_t state : {Lost, Won, Help, UnusedState, LoadFailed, Picture}) {
        SetUp();
        GameState = state;
        Actor& player = AddActor(1000, 1000);
        player.Hp = 0;
        MoveKeys = kMoveForward;
        Actor& bot = AddActor(2000, 2000, 90);
        bot.Speed = 15;
        bot.FireHeld = 1;
        AddProjectile(500, 500, 90, 0);
        SimulationTick();
        EXPECT_EQ(LastActor, 1) << state;
        EXPECT_EQ(Actors[0].Y, 1000) << state;
        EXPECT_EQ(bot.X, 2000) << state;
        EXPECT_EQ(bot.MuzzleFlash, 0) << state;
        EXPECT_EQ(Projectiles[0].StartX, 500) << state;
        EXPECT_EQ(BackdropCycle, 0) << state;
        EXPECT_EQ(GameState, state);
        // Back in play, the frozen projectile resumes its flight.
        player.Hp = 100;
        GameState = Play;
        SimulationTick();
        EXPECT_EQ(Projectiles[0].StartX, 520) << state;
    }
}

TEST_F(TickTest, ActorKilledByAProjectileStillFiresInTheSameTick) {
    Actor& player = AddActor(1000, 1000);
    Actor& bot = AddActor(1000, 1300, 0);  // aims its held trigger straight up at the player
    bot.FireHeld = 1;
    bot.Hp = 5;
    Actor& launcher = AddActor(2500, 2500);
    launcher.Weapon = kLauncherWeapon;
    AddProjectile(1025, 1300, 270, launcher.Id);  // meets the bot's right vertex this tick
    SimulationTick();
    EXPECT_EQ(bot.Hp, 0);
    EXPECT_EQ(bot.MuzzleFlash, 1);
    EXPECT_EQ(player.Hp, 93);
    EXPECT_EQ(LastActor, 2);
    // Its death counts with the next tick's sweep.
    KillLists[0] = KillList{{1}, 1, 1, 0, "mGONEm"};
    SimulationTick();
    EXPECT_EQ(LastActor, 1);
    EXPECT_EQ(Actors[1].Id, launcher.Id);
    EXPECT_STREQ(MessageLine, "GONE");
}

TEST_F(TickTest, CheckpointTestRunsOncePerActorUntilAScriptLeavesPlay) {
    struct Case {
        int32_t actors;
        const char* script;
        bool walls_exchanged;
        int32_t state_after;
    };
    const Case cases[] = {
        {2, "d00", false, Play},  // two runs: the door opens and closes again
        {3, "d00", true, Play},
        {2, "d00n", true, Won},   // the first run ends the level; no second run
    };
    for (const Case& c : cases) {
        SetUp();
        for (int32_t i = 0; i < c.actors; ++i) AddActor(1000 + 100 * i, 1000);
        Walls[0] = Wall{10, 10, 20, 20};
        Walls[1] = Wall{30, 30, 40, 40};
        LastWall = 0;
        DoorCount = 1;
        Doors[0] = Door{0, 1};
        CurrentCheckpoint = 2;
        CurrentCheckpointRect = {900, 900, 1010, 1100};
        Checkpoints[2].Active = 1;
        std::strcpy(Checkpoints[2].Script, c.script);
        ShotSlots[0].Request = 1;
        SimulationTick();
        EXPECT_EQ(Walls[0].Left == 30, c.walls_exchanged) << c.actors << " " << c.script;
        EXPECT_EQ(GameState, c.state_after) << c.actors << " " << c.script;
        EXPECT_EQ(LastProjectile, 0) << "the launch step still runs";
    }
}

TEST_F(TickTest, PlayersDeathLosesTheGameButTheTickStillFinishes) {
    Actor& player = AddActor(1000, 1000);
    player.Hp = 0;
    AddActor(1500, 1500);
    AddProjectile(500, 500, 90, 1);
    // The bot's record moves into the player's index, right inside an active checkpoint.
    CurrentCheckpoint = 1;
    CurrentCheckpointRect = {1400, 1400, 1600, 1600};
    Checkpoints[1].Active = 1;
    std::strcpy(Checkpoints[1].Script, "mINm");
    SimulationTick();
    EXPECT_EQ(GameState, Lost);
    EXPECT_EQ(ResumeState, Lost);
    EXPECT_EQ(Buttons[kContinueButton].Disabled, 1);
    EXPECT_EQ(LastActor, 0);
    EXPECT_EQ(Projectiles[0].StartX, 520);
    EXPECT_STREQ(MessageLine, "");
    SimulationTick();
    EXPECT_EQ(Projectiles[0].StartX, 520);
}

TEST_F(TickTest, BotWithAProjectileWeaponLaunchesFromWhereItMovedThisTick) {
    // A hostile bot heading exactly at the player to its right walks 5 and pulls the trigger.
    Actor& player = AddActor(800, 500, 0, kSidePlayer);
    Actor& bot = AddActor(500, 500, 90, kSideHostile);
    bot.Weapon = kLauncherWeapon;
    SimulationTick();
    EXPECT_EQ(bot.AiState, 2);
    EXPECT_EQ(player.AiState, 0);  // the player's record is never handed to the module
    EXPECT_EQ(bot.X, 505);
    EXPECT_EQ(bot.FireHeld, 0);
    EXPECT_EQ(ShotSlots[1].Request, 1);
    ASSERT_EQ(LastProjectile, 0);
    EXPECT_EQ(Projectiles[0].StartX, 517);
    EXPECT_EQ(Projectiles[0].Owner, bot.Id);
    // Its first flight comes with the next tick.
    SimulationTick();
    EXPECT_EQ(Projectiles[0].StartX, 537);
}

TEST_F(TickTest, BotsHitscanTriggerFiresInTheNextTick) {
    Actor& player = AddActor(800, 500, 0, kSidePlayer);
    Actor& bot = AddActor(500, 500, 90, kSideHostile);
    SimulationTick();
    EXPECT_EQ(bot.FireHeld, 1);
    EXPECT_EQ(bot.MuzzleFlash, 0);
    EXPECT_EQ(player.Hp, 100);
    SimulationTick();
    EXPECT_EQ(bot.MuzzleFlash, 1);
    EXPECT_EQ(player.Hp, 93);
}

TEST_F(TickTest, LastWallBelowMinusOneMeansNoWalls) {
    // A level with more doors than walls leaves LastWall as low as -91: the wall between
    // the bot and the player must then neither hide the player nor stop the ray.
    struct Case {
        int32_t last_wall;
        int32_t player_hp;
    };
    for (const Case& c : {Case{0, 100}, Case{-1, 93}, Case{-2, 93}, Case{-91, 93}}) {
        SetUp();
        Walls[0] = Wall{640, 400, 660, 600};
        LastWall = c.last_wall;
        Actor& player = AddActor(800, 500, 0, kSidePlayer);
        AddActor(500, 500, 90, kSideHostile);
        SimulationTick();
        SimulationTick();
        EXPECT_EQ(player.Hp, c.player_hp) << c.last_wall;
    }
}
