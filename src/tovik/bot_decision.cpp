#include "tovik/bot_decision.h"

#include <algorithm>

#include "base/wrapping.h"
#include "tovik/bearing.h"
#include "tovik/line_of_sight.h"

namespace tovik {

using namespace base;  // the wrapping arithmetic and the wall tree

int32_t BotState[kBotSlots];
int32_t BotTarget[kBotSlots];
int32_t CurrentBot;
int32_t BestDistance;
int32_t BestIndex;

namespace {

constexpr int32_t kSideHostile = 1;
constexpr int32_t kSidePlayer = 8;

constexpr int32_t kNoDistanceYet = 999999;
constexpr int32_t kSeekCone = 20;          // degrees off the player within which a seeker walks
constexpr int32_t kSeekStopDistance = 100;  // a seeker this close stands still
constexpr int32_t kSeekSpeed = 15;
constexpr int32_t kAimedSpeed = 5;

// The walls laid out for sight tests. Laid out again only when the table differs from
// the one laid out last: every decision of a tick meets the same walls.
SightWalls SightLayout;

// The tables the decision works on, with their extents. The walls are laid out for
// the sight tests when the first one is made: the decision never changes them.
struct Tables {
    Actor* actors;
    int32_t last_actor;
    const Wall* walls;
    int32_t last_wall;
    SightWalls* sight;
    bool* sight_taken;
};

static_assert(kWallRecords <= kSightWallCapacity, "every wall record can be laid out for sight tests");

bool TakesPart(int32_t side) { return side == kSideHostile || side == kSidePlayer; }

// Hostile bots hunt the player's side; the player's side hunts everything below it.
bool IsEnemy(int32_t bot_side, int32_t other_side) {
    return (bot_side == kSideHostile && other_side == kSidePlayer) ||
           (bot_side == kSidePlayer && other_side < kSidePlayer);
}

// Weaker than !IsEnemy: a target that moves to a side above the player's is kept.
bool TurnedFriendly(int32_t bot_side, int32_t target_side) {
    return (bot_side == kSideHostile && target_side < kSidePlayer) ||
           (bot_side == kSidePlayer && target_side == kSidePlayer);
}

int32_t FindById(int32_t id, const Tables& tables) {
    for (int32_t i = 0; i <= tables.last_actor; ++i) {
        if (tables.actors[i].Id == id) return i;
    }
    return -1;
}

bool Hidden(const Actor& from, const Actor& to, const Tables& tables) {
    if (!*tables.sight_taken) {
        TakeSightWalls(tables.last_wall, tables.walls, *tables.sight);
        *tables.sight_taken = true;
    }
    return LineOfSightBlocked(from.X, from.Y, to.X, to.Y, *tables.sight) != 0;
}

// A hostile bot that sees nobody walks up to the player, but only once it roughly faces it.
void SeekPlayer(Actor& bot, int32_t player_index, const Tables& tables) {
    if (player_index < 0 || player_index >= kBotSlots) return;  // no such record to walk to
    const Actor& player = tables.actors[player_index];
    const int32_t d = TurnTowards(bot, player.X, player.Y);
    if (WrapAbs(d) <= kSeekCone) {
        const int32_t distance = ManhattanDistance(bot.X, bot.Y, player.X, player.Y);
        bot.Speed = distance > kSeekStopDistance ? kSeekSpeed : 0;
    } else {
        bot.Speed = 0;
    }
}

void Search(Actor& bot, int32_t player_index, const Tables& tables) {
    bot.FireHeld = 0;
    const int32_t side = bot.Side;
    if (!TakesPart(side)) return;

    BestDistance = kNoDistanceYet;
    BestIndex = -1;
    for (int32_t i = 0; i <= tables.last_actor; ++i) {
        const Actor& other = tables.actors[i];
        if (!IsEnemy(side, other.Side)) continue;
        const int32_t distance = ManhattanDistance(bot.X, bot.Y, other.X, other.Y);
        // Sight is the costly test, so only a candidate that would improve is looked at.
        if (distance < BestDistance && !Hidden(bot, other, tables)) {
            BestDistance = distance;
            BestIndex = i;
        }
    }

    if (BestIndex >= 0) {
        BotState[CurrentBot] = kEngaging;
        BotTarget[CurrentBot] = tables.actors[BestIndex].Id;
    } else if (side == kSideHostile) {
        SeekPlayer(bot, player_index, tables);
    }
}

void DropTarget(Actor& bot) {
    BotState[CurrentBot] = kSearching;
    bot.FireHeld = 0;
}

void Engage(Actor& bot, const Tables& tables) {
    const int32_t side = bot.Side;
    // A bot moved to a side that takes no part keeps doing what it last did.
    if (!TakesPart(side)) return;
    bot.FireHeld = 0;

    const int32_t t = FindById(BotTarget[CurrentBot], tables);
    if (t < 0 || TurnedFriendly(side, tables.actors[t].Side)) {
        // The new search waits for the next decision.
        DropTarget(bot);
        return;
    }
    const Actor& target = tables.actors[t];
    // Fire only when the heading already pointed at the target as the call began.
    if (TurnTowards(bot, target.X, target.Y) == 0) {
        bot.Speed = kAimedSpeed;
        bot.FireHeld = 1;
    } else {
        bot.Speed = 0;
    }
    if (Hidden(bot, target, tables)) DropTarget(bot);
}

}  // namespace

void InitBotSlot(int32_t slot) {
    if (slot < 0 || slot >= kBotSlots) return;  // outside the table: nothing to set
    BotState[slot] = kSearching;
}

void DecideForBot(int32_t bot_id, int32_t player_index, int32_t last_actor, Actor* actors, int32_t last_wall,
                  const Wall* walls) {
    // Records beyond the game's tables cannot exist, and the module's tables have a slot
    // for each record, so CurrentBot always stays inside them.
    bool sight_taken = false;
    const Tables tables{actors, std::min(last_actor, kBotSlots - 1), walls, std::min(last_wall, kWallRecords - 1),
                        &SightLayout, &sight_taken};

    // An Id that matches nobody leaves the previous bot current.
    const int32_t found = FindById(bot_id, tables);
    if (found >= 0) CurrentBot = found;

    Actor& bot = actors[CurrentBot];
    bot.AiTarget = BotTarget[CurrentBot];
    if (BotState[CurrentBot] == kSearching) Search(bot, player_index, tables);
    // A target found just now is engaged in the same call.
    if (BotState[CurrentBot] == kEngaging) Engage(bot, tables);
    bot.AiState = BotState[CurrentBot];
}

}  // namespace tovik
