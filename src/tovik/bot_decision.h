// The bots' two-state machine: search for the nearest visible enemy, then engage it.
#pragma once

#include <cstdint>

#include "tovik/tovik_records.h"

namespace tovik {

// One entry per record of the game's Actor table; indexed by table slot, not by Id.
constexpr int32_t kBotSlots = 110;
// Records in the game's Wall table, door spares included.
constexpr int32_t kWallRecords = 510;

constexpr int32_t kBotIdle = 0;  // slot never initialised: the bot does nothing
constexpr int32_t kSearching = 1;
constexpr int32_t kEngaging = 2;

extern int32_t BotState[kBotSlots];
extern int32_t BotTarget[kBotSlots];
extern int32_t CurrentBot;
extern int32_t BestDistance;
extern int32_t BestIndex;

// Level start: the bot in this slot begins searching; its remembered target stays.
void InitBotSlot(int32_t slot);

// Decides the coming tick for the bot whose Id is bot_id and writes the decision into
// its record: Heading, Speed, FireHeld, AiState and AiTarget.
void DecideForBot(int32_t bot_id, int32_t player_index, int32_t last_actor, Actor* actors, int32_t last_wall,
                  const Wall* walls);

}  // namespace tovik
