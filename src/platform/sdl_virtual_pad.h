// A scripted pad for the display test: with ZELVAR_PAD_SCRIPT naming a script, SDL's
// virtual joystick is plugged in, pressed and pulled out as the script says, driving
// the real backend. Not for players: without the variable nothing of it runs.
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
