// Threat marks: an enemy beyond the screen that fires or launches gets a short red
// arrow at the screen's edge pointing towards where it stood, and any other sound heard
// from beyond the screen (a door, a hit, an impact) a yellow one, a cue for players
// without sound. Each fades within a second (20 ticks). Read from the tick's events
// after the tick; nothing goes back to the world.
#pragma once

#include <cstdint>

#include "world/tick_events.h"

constexpr int32_t kThreatMarkTicks = 20;
constexpr int32_t kThreatMarkCapacity = 32;

enum class CueKind : uint8_t { Threat, Sound };

struct EdgeCue {
    CueKind kind;
    int32_t x, y;       // where in the world
    int32_t ticks_left;  // 0: gone
};

// After each tick: the events' cues are kept (when threat_marks is on) and the older
// ones age by a tick. A full list gives way to its oldest cues; a level won clears it.
void NoteEdgeCues(const TickEventList& events);
// The cues kept now (tests).
const EdgeCue* EdgeCues();
void ClearEdgeCues();
// The arrows of the cues whose place lies beyond the screen now.
void DrawThreatMarks();
