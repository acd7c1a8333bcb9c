#include "game/close_program.h"

#include "platform/platform.h"
#include "world/game_state.h"

void CloseProgram() {
    platform::PostCloseMessage();
    QuitRequested = 1;
}
