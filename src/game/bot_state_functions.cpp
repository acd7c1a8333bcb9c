#include "game/bot_state_functions.h"

#include <dlfcn.h>

#include <optional>

namespace {

void* FindInLoadedModules(const char* name) { return dlsym(RTLD_DEFAULT, name); }

std::optional<BotStateFunctions> Current;

template <typename Function>
Function As(void* address) {
    return reinterpret_cast<Function>(address);
}

}  // namespace

BotStateFunctions FindBotStateFunctions(SymbolLookup lookup) {
    if (lookup == nullptr) lookup = FindInLoadedModules;
    BotStateFunctions found;
    found.Size = As<decltype(found.Size)>(lookup("tovik_state_size"));
    found.Export = As<decltype(found.Export)>(lookup("tovik_state_export"));
    found.Import = As<decltype(found.Import)>(lookup("tovik_state_import"));
    return found.Present() ? found : BotStateFunctions{};
}

const BotStateFunctions& BotSaveFunctions() {
    if (!Current) Current = FindBotStateFunctions();
    return *Current;
}

void SetBotSaveFunctions(const BotStateFunctions& functions) { Current = functions; }
