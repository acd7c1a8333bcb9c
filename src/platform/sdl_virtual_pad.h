// A scripted pad for the display test: with ZELVAR_PAD_SCRIPT naming a script, SDL's
// virtual joystick is plugged in, pressed and pulled out as the script says, driving
// the real backend. Only the display tests' build of the program has it
// (tests/e2e/sdl_virtual_pad.cpp); the player's program links a stand-in that does
// nothing (sdl_virtual_pad_none.cpp).
#pragma once

#include <cstdint>

namespace sdl_virtual_pad {

// True when a script was named and read (its problems are told on the terminal).
bool Load();
// Runs the script's lines that are due.
void Step(uint32_t now_ms);
// The pad was asked to rumble.
void NoteRumble();

}  // namespace sdl_virtual_pad
