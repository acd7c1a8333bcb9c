// Counts the objectives reached or set during play (a checkpoint's script, a completed
// kill list, the rest of a script after its picture), so the shell can save after each.
#pragma once

#include <cstdint>

extern uint32_t ObjectiveSerial;

inline void NoteObjectiveReached() { ++ObjectiveSerial; }
