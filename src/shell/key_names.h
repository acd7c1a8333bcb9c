// Names of the keys the platform layer can deliver, as demos and replay scripts write
// them: ESC, SPACE, ENTER, the arrows, PGUP, PGDN, HOME, END, F1..F12, letters and digits;
// any other code in decimal with two digits at least ("05", "97", "300"), so that it
// never reads as a digit.
#pragma once

#include <cstdint>
#include <string>

// The key's name, or its code in decimal when it has none.
std::string KeyName(uint32_t code);
// A name (or a code of two or more digits) to its virtual-key code; false if unknown.
bool KeyCodeByName(const std::string& name, uint32_t* code);
