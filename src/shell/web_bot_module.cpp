// The browser build links the bot module into the program (a page loads no modules), so
// its saved-game functions are known at link time rather than looked up by name, which
// a page cannot do. Set before main, for the game and the replay tool alike.
#include "game/bot_state_functions.h"
#include "tovik/tovik_state.h"

namespace {

const bool kBotFunctionsLinkedIn = [] {
    SetBotSaveFunctions({tovik_state_size, tovik_state_export, tovik_state_import});
    return true;
}();

}  // namespace
