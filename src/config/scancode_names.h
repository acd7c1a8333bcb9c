// Names of the keys a player can bind, as SDL names its scancodes (SDL_GetScancodeName),
// by USB keyboard usage number. The game code keeps its own copy of the names so that
// the settings never need SDL; a test ties them to SDL's.
#pragma once

#include <cstdint>
#include <string_view>

// The scancode of a key name (letter case ignored; "Enter" and "Esc" also name Return
// and Escape), or 0 for no such key.
int32_t ScancodeByName(std::string_view name);
// The key's name, or nullptr for a scancode without one.
const char* ScancodeName(int32_t scancode);

struct NamedScancode {
    int32_t scancode;
    const char* name;
};
// Every named key (for tests).
const NamedScancode* NamedScancodesBegin();
const NamedScancode* NamedScancodesEnd();
