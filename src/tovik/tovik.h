// The bot module's exported interface.
#pragma once

#include <cstdint>

#include "tovik_records.h"

#if defined(TOVIK_BUILDING)
#define TOVIK_API __attribute__((visibility("default")))
#else
#define TOVIK_API
#endif

extern "C" {
TOVIK_API const char* tovik_ver(void);
TOVIK_API int32_t tovik_ver_p(void);
// The first argument picks the work: -1 makes slot_or_player begin searching, -2 does nothing, and
// other values are a bot's Id, with slot_or_player then the player's table index. The result is 0
// in every case.
TOVIK_API int32_t bot_move2(int32_t mode_or_bot, int32_t slot_or_player, int32_t last_actor, Actor* actors,
                            int32_t last_wall, Wall* walls, int32_t* unused, int32_t* ai_reserved);
TOVIK_API int32_t bot_move(int32_t mode_or_bot, int32_t slot_or_player, int32_t last_actor, Actor* actors,
                           int32_t last_wall, Wall* walls, int32_t* unused, int32_t* ai_reserved);
}

// Mode values of bot_move2's first argument.
constexpr int32_t kBotInitSlot = -1;
// Shares the argument with bot Ids, so an actor whose Id is -1 or -2 can't be decided for.
constexpr int32_t kBotDoNothing = -2;
constexpr int32_t kTovikInterfaceVersion = 300;
