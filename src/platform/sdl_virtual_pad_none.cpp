// The player's program has no scripted pad: the display tests' program links
// tests/e2e/sdl_virtual_pad.cpp in this file's place.
#include "platform/sdl_virtual_pad.h"

namespace sdl_virtual_pad {

bool Load() { return false; }
void Step(uint32_t) {}
void NoteRumble() {}

}  // namespace sdl_virtual_pad
