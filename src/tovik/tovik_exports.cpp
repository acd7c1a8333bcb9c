// The module's four exports; everything else in the library stays hidden.
#include "tovik/tovik.h"

#include "tovik/bot_decision.h"

namespace {
constexpr char kVersionText[] = "tovik (ver 0.05) build May  4 2009 18:55:24";
}  // namespace

extern "C" {

const char* tovik_ver(void) { return kVersionText; }

int32_t tovik_ver_p(void) { return kTovikInterfaceVersion; }

int32_t bot_move2(int32_t mode_or_bot, int32_t slot_or_player, int32_t last_actor, Actor* actors,
                  int32_t last_wall, Wall* walls, int32_t* /*unused*/, int32_t* /*ai_reserved*/) {
    if (mode_or_bot == kBotInitSlot) {
        tovik::InitBotSlot(slot_or_player);
    } else if (mode_or_bot != kBotDoNothing) {
        tovik::DecideForBot(mode_or_bot, slot_or_player, last_actor, actors, last_wall, walls);
    }
    return 0;
}

// An older entry point, still exported: it ignores its arguments and decides nothing.
int32_t bot_move(int32_t, int32_t, int32_t, Actor*, int32_t, Wall*, int32_t*, int32_t*) { return 0; }

}  // extern "C"
