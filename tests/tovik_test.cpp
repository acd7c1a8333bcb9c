// The bot module, driven only through its exports, the way the game calls it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "tovik/tovik.h"

namespace {

// These match the tables the module is written for. Valid slots are 0 to 109 for actors and 0 to
// 509 for walls, so 110 serves later as the first actor index past the end.
constexpr int32_t kActorRecords = 110;
constexpr int32_t kWallRecords = 510;
// Ids differ from table slots, so that mixing the two up shows.
constexpr int32_t kIdBase = 40;
// Never initialised by any test in this program: the one slot that stays in state 0.
constexpr int32_t kNeverInitialisedSlot = 109;
// Differs from the speeds 0, 5 and 15 that the tests expect a decision to set, so a 77 afterwards
// means the decision left Speed alone.
constexpr int32_t kSpeedBefore = 77;

// Used both for positions and for offsets. Y grows downwards, so an offset of {0, -500} lies
// straight up, at heading 0.
struct Point {
    int32_t x;
    int32_t y;
};

// In this mode the second argument, elsewhere the player's index, carries the slot to initialise.
// The tables are passed as null, so initialising has to manage without them.
void InitSlot(int32_t slot) { bot_move2(kBotInitSlot, slot, 0, nullptr, 0, nullptr, nullptr, nullptr); }

// Googletest builds a new fixture for each test, so the tables start out zeroed. The module's
// state per slot lives outside the fixture and carries over from test to test, which is why tests
// call StartLevel before their first Decide.
class BotModuleTest : public ::testing::Test {
public:  // the drop cases change the world through lambdas
    // Exactly as large as the game's tables, on the heap, so reads past them are caught.
    std::vector<Actor> actors = std::vector<Actor>(kActorRecords);
    std::vector<Wall> walls = std::vector<Wall>(kWallRecords);
    // Index of the last record in use, not a count: -1 means an empty table, and loops over it run
    // up to and including it.
    int32_t last_actor = -1;
    int32_t last_wall = -1;
    // A table slot, not an Id. Most tests set it to the slot that AddActor returned.
    int32_t player = 0;

    // Returns the slot, while the module is addressed by Id: the third actor gets slot 2 and Id
    // 42. Nothing checks the table size here, so callers must stay within 110 records.
    int32_t AddActor(int32_t x, int32_t y, int32_t side, int32_t heading = 0) {
        const int32_t i = ++last_actor;
        actors[i].X = x;
        actors[i].Y = y;
        actors[i].Side = side;
        actors[i].Heading = heading;
        actors[i].Id = kIdBase + i;
        actors[i].Speed = kSpeedBefore;
        return i;
    }

    // The four values are left, top, right and bottom. The index is raised first, so the first
    // wall lands in record 0.
    void AddWall(const Wall& wall) { walls[++last_wall] = wall; }

    // What the level start does for every character, the player's included.
    void StartLevel() {
        // Slots above last_actor keep whatever state an earlier test left in them, so actors must
        // be added before this runs.
        for (int32_t i = 0; i <= last_actor; ++i) InitSlot(i);
    }

    // Takes the Id apart from the slot whose AiReserved is passed, so that a test can send an Id
    // that matches no record and still hand over a valid pointer.
    int32_t DecideById(int32_t id, int32_t reserved_slot) {
        int32_t zero = 0;
        return bot_move2(id, player, last_actor, actors.data(), last_wall, walls.data(), &zero,
                         &actors[reserved_slot].AiReserved);
    }
    int32_t Decide(int32_t slot) { return DecideById(actors[slot].Id, slot); }

    // The target a bot engages shows in AiTarget at the start of its next decision.
    int32_t TargetAfterNextDecision(int32_t slot) {
        // This runs a real decision, so Heading, Speed and AiState may change again. Check those
        // before calling it.
        Decide(slot);
        return actors[slot].AiTarget;
    }
};

TEST(TovikExports, VersionTextAndInterfaceVersion) {
    // Compared character by character, including the two spaces before the day. The text is
    // therefore a fixed string and cannot follow the time of the build.
    EXPECT_STREQ(tovik_ver(), "tovik (ver 0.05) build May  4 2009 18:55:24");
    EXPECT_EQ(tovik_ver_p(), 300);
}

// The four functions of its fixed interface and the three of its state for saved games.
TEST(TovikExports, LibraryExportsExactlyItsInterfaceAndItsStateFunctions) {
    // ZELVAR_GAME_DIR has to be a string literal from the build, since it is joined to its
    // neighbours at compile time. The option --defined-only leaves out symbols the library merely
    // imports.
    const std::string command = "nm -D --defined-only " ZELVAR_GAME_DIR "/libtovik.so";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::set<std::string> exported;
    char line[512];
    while (std::fgets(line, sizeof line, pipe) != nullptr) {
        char type = 0;
        // The width 255 in the scan format leaves room for the terminating zero. The skipped
        // address is not counted by sscanf, so a complete line yields 2 and anything shorter is
        // ignored.
        char name[256] = {};
        // "address type name"
        if (std::sscanf(line, "%*s %c %255s", &type, name) == 2) exported.insert(name);
    }
    // A failed nm, for instance because the library is absent, stops the test here with the
    // command shown, instead of surfacing as a puzzling difference between the sets.
    ASSERT_EQ(pclose(pipe), 0) << command;
    // Comparing whole sets makes an additional export fail just as a lost one does, whatever order
    // nm prints them in.
    EXPECT_EQ(exported, (std::set<std::string>{"bot_move", "bot_move2", "tovik_ver", "tovik_ver_p", "tovik_state_size",
                                               "tovik_state_export", "tovik_state_import"}));
}

TEST_F(BotModuleTest, OldEntryPointAndDoNothingModeLeaveEverythingAlone) {
    AddActor(1500, 1000, 8);
    const int32_t bot = AddActor(1000, 1000, 1, 10);
    AddWall({0, 0, 10, 10});
    StartLevel();
    Decide(bot);  // engaging, heading 15, and current
    ASSERT_EQ(actors[bot].Heading, 15);

    // The copies are taken after a first decision, so the bot is already engaged and has something
    // to lose if either call below did act.
    const std::vector<Actor> actors_before = actors;
    const std::vector<Wall> walls_before = walls;
    int32_t zero = 0;
    EXPECT_EQ(bot_move2(kBotDoNothing, player, last_actor, actors.data(), last_wall, walls.data(), &zero,
                        &actors[bot].AiReserved),
              0);
    EXPECT_EQ(bot_move(actors[bot].Id, player, last_actor, actors.data(), last_wall, walls.data(), &zero,
                       &actors[bot].AiReserved),
              0);
    // Compares the complete tables byte by byte, so a write to an unused record or to a field no
    // test names would show as well.
    EXPECT_EQ(std::memcmp(actors.data(), actors_before.data(), actors.size() * sizeof(Actor)), 0);
    EXPECT_EQ(std::memcmp(walls.data(), walls_before.data(), walls.size() * sizeof(Wall)), 0);

    // Neither touched the module's state: an unknown Id still decides for the same
    // bot, which goes on engaging.
    EXPECT_EQ(DecideById(12345, bot), 0);
    // One step of 5 on from 15. If either of the two calls had made a decision of its own, the bot
    // would already have turned further.
    EXPECT_EQ(actors[bot].Heading, 20);
    EXPECT_EQ(actors[bot].AiState, 2);
}

// Headings are degrees clockwise from straight up: 90 is right, 180 down and 270 left. The last
// three fields are what one decision must leave in Heading, Speed and FireHeld.
struct TurnCase {
    const char* name;
    int32_t heading;
    Point offset;  // target relative to the bot
    int32_t heading_after;
    int32_t speed;
    int32_t fire;
};

TEST_F(BotModuleTest, EngagingTurnsAndFiresOnlyWhenAimed) {
    // More than 5 degrees off, a bot turns by 5, otherwise by 1: with the target at 90, 84 becomes
    // 89 but 85 becomes 86. It fires and moves at speed 5 when the heading equals the truncated
    // bearing exactly, so 26 fires at 26.6 degrees while 27 turns back. Wrapping adds or subtracts
    // 360 once: 358 + 5 = 363 gives 3, and 1000 - 5 = 995 gives 635.
    const TurnCase cases[] = {
        {"far off to the right: 5 degrees", 10, {500, 0}, 15, 0, 0},
        {"2 degrees off: 1 degree", 88, {500, 0}, 89, 0, 0},
        {"exactly 5 off: still 1 degree", 85, {500, 0}, 86, 0, 0},
        {"6 off: 5 degrees", 84, {500, 0}, 89, 0, 0},
        {"overshot by 2: 1 degree back", 92, {500, 0}, 91, 0, 0},
        {"aimed to the right", 90, {500, 0}, 90, 5, 1},
        {"aimed to the left", 270, {-500, 0}, 270, 5, 1},
        {"aimed down", 180, {0, 500}, 180, 5, 1},
        {"aimed up", 0, {0, -500}, 0, 5, 1},
        {"360 aimed up stays 360", 360, {0, -500}, 360, 5, 1},
        {"358 turning right wraps to 3", 358, {500, 0}, 3, 0, 0},
        {"2 turning left wraps to 357", 2, {-500, 0}, 357, 0, 0},
        {"straight behind: clockwise", 0, {0, 500}, 5, 0, 0},
        {"straight behind to the left: clockwise", 90, {-500, 0}, 95, 0, 0},
        {"diagonal up-right", 45, {300, -300}, 45, 5, 1},
        {"up-right bearing 26.6 truncates to 26", 26, {100, -200}, 26, 5, 1},
        {"up-right bearing 26.6 is not 27", 27, {100, -200}, 26, 0, 0},
        {"down-right bearing 116.6 truncates", 116, {200, 100}, 116, 5, 1},
        {"down-left bearing 243.4 truncates", 243, {-200, 100}, 243, 5, 1},
        {"up-left bearing 333.4 truncates", 333, {-100, -200}, 333, 5, 1},
        {"far above 360 wraps only once", 1000, {500, 0}, 635, 0, 0},
        {"far below 0 wraps only once", -1000, {500, 0}, -635, 0, 0},
        {"far above 360, straight below: bearing 0, not 360", 900, {0, 500}, 535, 0, 0},
    };
    for (const TurnCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh records wipe the heading, speed and AI fields the previous case left. The module's
        // own state is reset separately by StartLevel, once both actors are in place.
        actors.assign(kActorRecords, Actor{});
        last_actor = -1;
        const int32_t bot = AddActor(1000, 1000, 1, c.heading);
        player = AddActor(1000 + c.offset.x, 1000 + c.offset.y, 8);
        StartLevel();
        // One decision both finds the target and begins to engage it, so state 2 and the first
        // turn are visible straight away.
        EXPECT_EQ(Decide(bot), 0);
        EXPECT_EQ(actors[bot].Heading, c.heading_after);
        EXPECT_EQ(actors[bot].Speed, c.speed);
        EXPECT_EQ(actors[bot].FireHeld, c.fire);
        EXPECT_EQ(actors[bot].AiState, 2);
        // A decision sets heading, speed and trigger; it does not move the character itself.
        EXPECT_EQ(actors[bot].X, 1000);
        EXPECT_EQ(actors[bot].Y, 1000);
    }
}

// The lists enemies and enemy_sides run in parallel and must be equally long, because the loop
// takes its length from enemies and indexes both.
struct ChoiceCase {
    const char* name;
    int32_t bot_side;
    std::vector<Point> enemies;  // slots 1.. in this order
    std::vector<int32_t> enemy_sides;
    std::vector<Wall> walls;
    int32_t chosen_slot;  // kNone: nobody chosen
};
// Slots start at 0, so -1 cannot be mistaken for a real choice.
constexpr int32_t kNone = -1;

TEST_F(BotModuleTest, SearchChoosesTheNearestVisibleEnemy) {
    // Distance is |dx| + |dy|. In the second case slot 1 is 150 + 150 = 300 away and slot 2 is
    // 250, so slot 2 wins although slot 1 is nearer in a straight line, about 212. In the reach
    // cases 500000 + 499998 = 999998 is still accepted and one unit more is not.
    const ChoiceCase cases[] = {
        {"equal distances: the lower index", 1, {{1000, 1200}, {1200, 1000}}, {8, 8}, {}, 1},
        {"Manhattan, not straight-line, distance", 1, {{1150, 1150}, {1000, 1250}}, {8, 8}, {}, 2},
        {"nearest of several, wherever it is in the table", 1, {{1000, 1500}, {1000, 1100}, {1300, 1000}}, {8, 8, 8},
         {}, 2},
        {"a nearer enemy behind a wall loses to a visible one", 1, {{1000, 1100}, {1300, 1000}}, {8, 8},
         {{900, 1040, 1100, 1060}}, 2},
        {"hostile bots hunt only side 8", 1, {{1000, 1050}, {1000, 1060}, {1000, 1070}, {1000, 1400}}, {1, 3, 9, 8},
         {}, 4},
        {"the player's side hunts every side below 8", 8, {{1000, 1050}, {1000, 1060}, {1000, 1300}, {1000, 1400}},
         {8, 9, -4, 1}, {}, 3},
        {"999998 away is within reach", 8, {{501000, 500998}}, {1}, {}, 1},
        {"999999 away is out of reach", 8, {{501000, 500999}}, {1}, {}, kNone},
    };
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.name);
        actors.assign(kActorRecords, Actor{});
        last_actor = -1;
        last_wall = -1;
        const int32_t bot = AddActor(1000, 1000, c.bot_side);
        // The bot holds slot 0, so enemies[0] becomes slot 1, which is how chosen_slot counts.
        for (size_t i = 0; i < c.enemies.size(); ++i) AddActor(c.enemies[i].x, c.enemies[i].y, c.enemy_sides[i]);
        for (const Wall& wall : c.walls) AddWall(wall);
        player = 1;
        StartLevel();
        Decide(bot);
        // Without a visible enemy in reach the bot stays in state 1, searching, and there is no
        // target Id to compare.
        if (c.chosen_slot == kNone) {
            EXPECT_EQ(actors[bot].AiState, 1);
            continue;
        }
        EXPECT_EQ(actors[bot].AiState, 2);
        // AiTarget holds an Id, not a slot: choosing slot 2 shows as 42.
        EXPECT_EQ(TargetAfterNextDecision(bot), kIdBase + c.chosen_slot);
    }
}

struct NoTargetCase {
    const char* name;
    int32_t bot_side;
    std::vector<int32_t> other_sides;  // slots 1.., all close by and visible
};

TEST_F(BotModuleTest, BotsWithoutATargetAndNoPlayerToSeekKeepTheirSpeed) {
    // Side 1 hunts side 8, and side 8 hunts what is below 8; bots of sides 0, 3 and 9 pick nobody
    // even with such characters in plain view. None of the bots here is of side 1, the one these
    // tests show walking towards the player.
    const NoTargetCase cases[] = {
        {"the player's side sees nobody below 8", 8, {8, 9, 100}},
        {"side 3 never picks a target", 3, {1, 8, 0}},
        {"side 0 never picks a target", 0, {1, 8, -1}},
        {"side 9 never picks a target", 9, {1, 8, 3}},
    };
    for (const NoTargetCase& c : cases) {
        SCOPED_TRACE(c.name);
        actors.assign(kActorRecords, Actor{});
        last_actor = -1;
        const int32_t bot = AddActor(1000, 1000, c.bot_side, 33);
        for (size_t i = 0; i < c.other_sides.size(); ++i)
            AddActor(1000 + 100 * static_cast<int32_t>(i), 1200, c.other_sides[i]);
        player = 1;
        StartLevel();
        // Set beforehand so that the search has something to clear: a bot without a target
        // releases the trigger while its speed and heading stay as they were.
        actors[bot].FireHeld = 1;
        Decide(bot);
        EXPECT_EQ(actors[bot].AiState, 1);
        EXPECT_EQ(actors[bot].FireHeld, 0);
        EXPECT_EQ(actors[bot].Speed, kSpeedBefore);
        EXPECT_EQ(actors[bot].Heading, 33);
    }
}

// The expected values come from a single decision. Here speed 15 means walking towards the player
// and 0 means standing, perhaps while turning.
struct SeekCase {
    const char* name;
    int32_t heading;
    Point offset;  // player relative to the bot
    int32_t heading_after;
    int32_t speed;
};

TEST_F(BotModuleTest, HostileBotThatSeesNobodyWalksUpToThePlayer) {
    // The bot turns by the same steps as when engaging, and walks if it is at most 20 degrees off
    // and more than 100 away in Manhattan distance. An offset of {60, -50} is 60 + 50 = 110 away,
    // so it walks, though the straight line is about 78. At 20 degrees off it walks while turning;
    // at 21 it turns on the spot.
    const SeekCase cases[] = {
        {"facing, far", 0, {0, -500}, 0, 15},
        {"facing, 101 away", 0, {0, -101}, 0, 15},
        {"facing, 100 away: stands", 0, {0, -100}, 0, 0},
        {"110 away in Manhattan distance, 78 in a straight line", 50, {60, -50}, 50, 15},
        {"20 degrees off, turning left", 20, {0, -500}, 15, 15},
        {"20 degrees off, turning right", 340, {0, -500}, 345, 15},
        {"21 degrees off: turns on the spot", 21, {0, -500}, 16, 0},
        {"player behind: turns clockwise on the spot", 180, {0, -500}, 185, 0},
    };
    for (const SeekCase& c : cases) {
        SCOPED_TRACE(c.name);
        actors.assign(kActorRecords, Actor{});
        last_actor = -1;
        last_wall = -1;
        const int32_t bot = AddActor(1000, 1000, 1, c.heading);
        const Point p{1000 + c.offset.x, 1000 + c.offset.y};
        player = AddActor(p.x, p.y, 8);
        AddWall({p.x - 10, p.y - 10, p.x + 10, p.y + 10});  // the player stands in a box: hidden
        StartLevel();
        // Starts with the trigger held, so the 0 expected below proves that seeking releases it.
        actors[bot].FireHeld = 1;
        Decide(bot);
        EXPECT_EQ(actors[bot].AiState, 1);
        EXPECT_EQ(actors[bot].Heading, c.heading_after);
        EXPECT_EQ(actors[bot].Speed, c.speed);
        EXPECT_EQ(actors[bot].FireHeld, 0);
    }
}

TEST_F(BotModuleTest, HostileBotSeeksThePlayerWhateverItsSide) {
    const int32_t bot = AddActor(1000, 1000, 1, 0);
    // Side 3 is no target for a side 1 bot, so none is engaged. The bot still walks towards this
    // record because seeking goes by the player's index and not by side.
    player = AddActor(1000, 500, 3);
    StartLevel();
    Decide(bot);
    EXPECT_EQ(actors[bot].AiState, 1);
    EXPECT_EQ(actors[bot].Speed, 15);
}

// The change is applied between two decisions: the first engages the target, and the second must
// lead to the given state and fire.
struct DropCase {
    const char* name;
    int32_t bot_side;
    int32_t target_side;
    std::function<void(BotModuleTest&)> change;
    int32_t state;
    int32_t fire;
};

// A bot at slot 0 aimed at its target at slot 1 (straight up); a second candidate at
// slot 2 behind it, farther away.
TEST_F(BotModuleTest, EngagedBotDropsATargetThatIsGoneChangedSidesOrHidden) {
    // The side is captured by value because the returned lambda runs long after this call has
    // ended.
    const auto set_target_side = [](int32_t side) { return [side](BotModuleTest& t) { t.actors[1].Side = side; }; };
    // Keeping a target is looser than choosing one. A side 1 bot would not pick side 9 but holds
    // on to a target that moves there, and drops it on side 0 or 1. A side 8 bot lets go once its
    // target joins side 8.
    const DropCase cases[] = {
        {"target removed, another record copied over it", 1, 8,
         [](BotModuleTest& t) {
             // The target is looked up by Id. Slot 1 now holds Id 42, and with the table cut to
             // two records Id 41 is gone, so the bot must not go on engaging whoever took the
             // slot.
             t.actors[1] = t.actors[2];
             t.last_actor = 1;
         },
         1, 0},
        {"hostile bot: target turned hostile", 1, 8, set_target_side(1), 1, 0},
        {"hostile bot: target moved to side 0", 1, 8, set_target_side(0), 1, 0},
        {"hostile bot: target moved to side 9 is kept", 1, 8, set_target_side(9), 2, 1},
        {"player's side bot: target joined side 8", 8, 1, set_target_side(8), 1, 0},
        {"player's side bot: target moved to side 9 is kept", 8, 1, set_target_side(9), 2, 1},
        {"player's side bot: target moved to side 7 is kept", 8, 3, set_target_side(7), 2, 1},
        {"target hidden by a wall", 1, 8, [](BotModuleTest& t) { t.AddWall({900, 700, 1100, 720}); }, 1, 0},
        {"target beyond the last wall stays visible", 1, 8,
         [](BotModuleTest& t) {
             // Written without raising last_wall. The wall crosses the line of sight, so it would
             // hide the target if records past the last index were read.
             t.walls[t.last_wall + 1] = Wall{900, 700, 1100, 720};  // a door spare
         },
         2, 1},
        {"bot moved to side 3 keeps what it did, even when the target moves", 1, 8,
         [](BotModuleTest& t) {
             // A bot of side 3 neither searches nor follows: with the target now off to the right,
             // it keeps heading 0, speed 5 and the held trigger.
             t.actors[0].Side = 3;
             t.actors[1].X = 1500;
         },
         2, 1},
    };
    for (const DropCase& c : cases) {
        SCOPED_TRACE(c.name);
        actors.assign(kActorRecords, Actor{});
        // One case writes a wall past last_wall, so resetting the index alone would leave that
        // record behind for the next case.
        walls.assign(kWallRecords, Wall{});
        last_actor = -1;
        last_wall = -1;
        const int32_t bot = AddActor(1000, 1000, c.bot_side, 0);
        AddActor(1000, 500, c.target_side);
        AddActor(1000, 1800, c.target_side);
        AddWall({0, 0, 10, 10});
        player = 1;
        StartLevel();
        Decide(bot);
        // These pin the starting point, aimed and firing, so that the expectations after the
        // change measure the second decision alone.
        ASSERT_EQ(actors[bot].AiState, 2);
        ASSERT_EQ(actors[bot].Speed, 5);
        ASSERT_EQ(actors[bot].FireHeld, 1);

        c.change(*this);
        Decide(bot);
        EXPECT_EQ(actors[bot].AiState, c.state);
        EXPECT_EQ(actors[bot].FireHeld, c.fire);
        // Dropping a target releases the trigger but neither stops nor turns the bot, and AiTarget
        // still names the old target, Id 41, after that decision.
        EXPECT_EQ(actors[bot].Speed, 5);
        EXPECT_EQ(actors[bot].Heading, 0);
        EXPECT_EQ(actors[bot].AiTarget, kIdBase + 1);
    }
}

TEST_F(BotModuleTest, AfterADropTheNewSearchWaitsForTheNextDecision) {
    const int32_t bot = AddActor(1000, 1000, 1, 0);
    AddActor(1000, 500, 8);   // first target, straight ahead
    AddActor(1000, 1800, 8);  // farther, straight behind
    player = 1;
    StartLevel();
    Decide(bot);
    ASSERT_EQ(actors[bot].AiState, 2);

    actors[1] = actors[2];  // the target dies; the last record takes its slot
    last_actor = 1;
    Decide(bot);
    EXPECT_EQ(actors[bot].AiState, 1);
    // The decision that drops the target does not search, so the bot has not yet begun to turn
    // towards the remaining enemy.
    EXPECT_EQ(actors[bot].Heading, 0);

    Decide(bot);
    EXPECT_EQ(actors[bot].AiState, 2);
    EXPECT_EQ(actors[bot].Heading, 5);  // turning clockwise towards the one behind
    // The copied record brought its Id along, so the enemy now in slot 1 is still 42.
    EXPECT_EQ(TargetAfterNextDecision(bot), kIdBase + 2);
}

TEST_F(BotModuleTest, LevelStartRestartsTheSearchButKeepsTheRememberedTarget) {
    const int32_t bot = AddActor(1000, 1000, 1, 0);
    AddActor(1000, 500, 8);
    player = 1;
    StartLevel();
    Decide(bot);
    ASSERT_EQ(actors[bot].AiState, 2);

    actors[1].Side = 1;  // nobody left to see
    // Initialising puts the slot back to searching but leaves the remembered Id, so a search that
    // finds nobody still reports 41.
    StartLevel();
    Decide(bot);
    EXPECT_EQ(actors[bot].AiTarget, kIdBase + 1);
    EXPECT_EQ(actors[bot].AiState, 1);
}

TEST_F(BotModuleTest, StateStaysWithTheSlotWhenARecordMoves) {
    AddActor(1000, 500, 8);                          // 0: the player
    const int32_t ally = AddActor(1500, 1000, 8);    // 1
    const int32_t dying = AddActor(1500, 1400, 1, 0);  // 2: engages the ally, its nearest
    const int32_t mover = AddActor(1000, 700, 1, 90);  // 3: engages the player, its nearest
    player = 0;
    StartLevel();
    Decide(dying);
    Decide(mover);
    // Each of these calls makes one more decision, which turns the bots further. That is why the
    // mover's heading is put back to 90 afterwards.
    ASSERT_EQ(TargetAfterNextDecision(dying), kIdBase + ally);
    ASSERT_EQ(TargetAfterNextDecision(mover), kIdBase + 0);
    actors[mover].Heading = 90;

    // The bot at slot 2 dies and the last record moves into its slot.
    actors[dying] = actors[mover];
    last_actor = 2;
    const int32_t moved_id = actors[dying].Id;
    // Id 43 now resolves to slot 2, and the module's state belongs to the slot. The moved bot
    // therefore takes over the dead bot's target, Id 41, instead of keeping the player it was
    // after.
    DecideById(moved_id, dying);
    EXPECT_EQ(actors[dying].AiTarget, kIdBase + ally);
    EXPECT_EQ(actors[dying].AiState, 2);
    EXPECT_EQ(actors[dying].Heading, 95);  // towards the ally; the player would have been 85

    // An Id that matches no record decides for the same bot once more.
    DecideById(9999, dying);
    EXPECT_EQ(actors[dying].Heading, 100);
    // An unmatched Id must not fall back on the record in slot 0.
    EXPECT_EQ(actors[0].Heading, 0);
}

TEST_F(BotModuleTest, SlotNeverInitialisedOnlyReportsItsState) {
    player = AddActor(1000, 500, 8);
    // Stretches the table over all 110 records. The test depends on no other test in the program
    // initialising slot 109, so level starts elsewhere must stay below it.
    last_actor = kNeverInitialisedSlot;
    Actor& bot = actors[kNeverInitialisedSlot];
    bot = Actor{};
    bot.X = 1000;
    bot.Y = 1000;
    bot.Side = 1;
    bot.Id = 7;
    bot.Heading = 33;
    bot.Speed = 7;
    bot.FireHeld = 1;
    // Values a decision would not leave here, so that the zeros expected below prove both fields
    // were written.
    bot.AiState = 9;
    bot.AiTarget = 55;
    // Stops just short of slot 109: the other slots are ready, and that one alone remains in state
    // 0.
    for (int32_t i = 0; i < kNeverInitialisedSlot; ++i) InitSlot(i);

    EXPECT_EQ(DecideById(7, kNeverInitialisedSlot), 0);
    EXPECT_EQ(bot.AiState, 0);
    EXPECT_EQ(bot.AiTarget, 0);
    // In state 0 the bot does nothing beyond reporting, although an enemy it could engage stands
    // straight above it.
    EXPECT_EQ(bot.Heading, 33);
    EXPECT_EQ(bot.Speed, 7);
    EXPECT_EQ(bot.FireHeld, 1);
}

struct SightCase {
    const char* name;
    Point bot;
    Point target;
    std::vector<Wall> walls;
    bool visible;
};

// A hostile bot engages the only side-8 character exactly when it can see it.
TEST_F(BotModuleTest, SightLinesAndWallEdges) {
    // Walls without thickness test a single edge at a time, without the opposite edge blocking the
    // line as well.
    const Wall flat_horizontal{950, 900, 1050, 900};
    const Wall flat_vertical{900, 950, 900, 1050};
    const Wall box{900, 1100, 1100, 1200};
    const Wall bar{1002, 1005, 1010, 1005};
    // Edges include both ends: a line along x = 1100 is blocked by the box, one at 1101 is not.
    // Crossings are computed in whole numbers from the bot's end, so direction matters. From x
    // 1000 to 1003, halfway is 1000 + 1 = 1001, left of the bar at 1002; from 1003 to 1000 it is
    // 1003 - 1 = 1002, a hit.
    const SightCase cases[] = {
        {"no walls", {1000, 1000}, {1400, 1300}, {}, true},
        {"wall across the line", {1000, 1000}, {1000, 1400}, {box}, false},
        {"target on a top edge line, seen from above", {1000, 800}, {1000, 900}, {flat_horizontal}, false},
        {"target on a top edge line, seen from below", {1000, 1000}, {1000, 900}, {flat_horizontal}, true},
        {"bot on the edge line looking up", {1000, 900}, {1000, 800}, {flat_horizontal}, false},
        {"bot on the edge line looking down", {1000, 900}, {1000, 1000}, {flat_horizontal}, true},
        {"target on a left edge line, seen from the left", {800, 1000}, {900, 1000}, {flat_vertical}, false},
        {"target on a left edge line, seen from the right", {1000, 1000}, {900, 1000}, {flat_vertical}, true},
        {"vertical line along the right side", {1100, 1000}, {1100, 1400}, {box}, false},
        {"vertical line just right of the box", {1101, 1000}, {1101, 1400}, {box}, true},
        {"vertical line along the left side", {900, 1000}, {900, 1400}, {box}, false},
        {"horizontal line along the bottom", {800, 1200}, {1200, 1200}, {box}, false},
        {"horizontal line just below the box", {800, 1201}, {1200, 1201}, {box}, true},
        {"horizontal line along the top", {1200, 1100}, {800, 1100}, {box}, false},
        {"target inside a box, seen from the left", {800, 1150}, {1000, 1150}, {box}, false},
        {"target inside a box, seen from the right", {1200, 1150}, {1000, 1150}, {box}, false},
        {"target inside a box, seen from above", {1000, 1000}, {1000, 1150}, {box}, false},
        {"target inside a box, seen from below", {1000, 1300}, {1000, 1150}, {box}, false},
        {"diagonal through a box", {800, 1000}, {1200, 1300}, {box}, false},
        {"diagonal past a corner", {800, 800}, {1200, 1200}, {{1010, 900, 1100, 990}}, true},
        {"crossing at 1001.5 truncates to 1001: misses", {1000, 1000}, {1003, 1010}, {bar}, true},
        {"crossing at 1001.5 truncates towards zero to 1002: hits", {1003, 1000}, {1000, 1010}, {bar}, false},
        {"target at the bot's own position inside a box", {1000, 1000}, {1000, 1000}, {{900, 900, 1100, 1100}}, true},
        {"only the second of several walls blocks", {1000, 1000}, {1000, 1400}, {{0, 0, 5, 5}, box, {10, 10, 20, 20}},
         false},
    };
    for (const SightCase& c : cases) {
        SCOPED_TRACE(c.name);
        actors.assign(kActorRecords, Actor{});
        walls.assign(kWallRecords, Wall{});
        last_actor = -1;
        last_wall = -1;
        const int32_t bot = AddActor(c.bot.x, c.bot.y, 1);
        player = AddActor(c.target.x, c.target.y, 8);
        for (const Wall& wall : c.walls) AddWall(wall);
        StartLevel();
        Decide(bot);
        // With a single enemy well within reach, state 2 means the line of sight was free and
        // state 1 that it was blocked.
        EXPECT_EQ(actors[bot].AiState, c.visible ? 2 : 1);
    }
}

TEST_F(BotModuleTest, EmptyWallTableHidesNothing) {
    const int32_t bot = AddActor(1000, 1000, 8);
    AddActor(1000, 1400, 1);
    walls[0] = Wall{900, 1100, 1100, 1200};  // lies beyond the last wall index -1
    StartLevel();
    // last_wall is still -1, so no record counts. The wall in record 0 lies right across the line
    // and would keep the bot in state 1 if it were read.
    Decide(bot);
    EXPECT_EQ(actors[bot].AiState, 2);
}

// Level data can put anything into these words; the decisions must still be computed
// without overflow traps, reads outside the tables or writes outside the module's own.
TEST_F(BotModuleTest, ExtremeValuesAndArgumentsStayInsideTheTables) {
    // INT32_MIN has no positive counterpart and differences between these values exceed 32 bits,
    // so plain subtraction or negation would overflow. All pairs of the ten values give 100 actors
    // and 100 walls.
    const int32_t extremes[] = {INT32_MIN, INT32_MIN + 1, -360, -1, 0, 1, 360, 2999, INT32_MAX - 1, INT32_MAX};
    for (const int32_t a : extremes) {
        for (const int32_t b : extremes) {
            if (last_actor < 100) {
                // The side follows from the parity of the pair: 0 and 1 differ in the lowest bit
                // and give side 8, while 0 and 360 give side 1. Both sides thus find enemies at
                // extreme positions.
                const int32_t i = AddActor(a, b, (a ^ b) & 1 ? 8 : 1, a);
                actors[i].Speed = b;
            }
            // Swapping the values yields walls whose left edge lies beyond the right one as well,
            // such as {1, 0, 0, 1}.
            if (last_wall < 500) AddWall({a, b, b, a});
        }
    }
    // Record 3 was built from INT32_MIN and -1, an odd pair, so the player is of side 8.
    player = 3;
    StartLevel();
    // Repeated rounds let bots decide from the state the previous round left, and not just from a
    // fresh search.
    for (int32_t tick = 0; tick < 3; ++tick) {
        for (int32_t i = 0; i <= last_actor; ++i) {
            if (i == player) continue;
            ASSERT_EQ(Decide(i), 0);
            EXPECT_TRUE(actors[i].AiState == 1 || actors[i].AiState == 2) << i;
        }
    }

    // Extents and indices beyond the game's tables are not followed.
    for (const int32_t slot : {-1, kActorRecords, INT32_MIN, INT32_MAX}) InitSlot(slot);
    // With INT32_MAX as both last indices, the module has to stop at its own table sizes or it
    // would read past the vectors. The second call uses Id 39, just below the lowest one given
    // out, so the lookup finds no match and has to end by itself.
    for (const int32_t player_index : {-1, kActorRecords, INT32_MIN, INT32_MAX}) {
        int32_t zero = 0;
        EXPECT_EQ(bot_move2(actors[0].Id, player_index, INT32_MAX, actors.data(), INT32_MAX, walls.data(), &zero,
                            &actors[0].AiReserved),
                  0);
        EXPECT_EQ(bot_move2(kIdBase - 1, player_index, INT32_MAX, actors.data(), INT32_MAX, walls.data(), &zero,
                            &actors[0].AiReserved),
                  0);
    }
}

}  // namespace
