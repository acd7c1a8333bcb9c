// The bot module's saved-game functions, looked up by name when the program starts: a
// module built before saves existed lacks them and still plays, with saves off.
#pragma once

#include <cstdint>

struct BotStateFunctions {
    int32_t (*Size)(void) = nullptr;
    int32_t (*Export)(void* buffer, int32_t size) = nullptr;
    int32_t (*Import)(const void* buffer, int32_t size) = nullptr;

    bool Present() const { return Size != nullptr && Export != nullptr && Import != nullptr; }
};

// Looks the three functions up with lookup (by default in the loaded modules); all three
// or none are kept.
using SymbolLookup = void* (*)(const char* name);
BotStateFunctions FindBotStateFunctions(SymbolLookup lookup = nullptr);

// The functions found at start (found on first use when nothing set them).
const BotStateFunctions& BotSaveFunctions();
void SetBotSaveFunctions(const BotStateFunctions& functions);
