// The sounds of what happened in the world: each event of the list the tick and the
// scripts leave becomes the sound of its kind. Only reads the list.
#pragma once

#include "world/tick_events.h"

// Call after every tick, with the world lock held.
void HearTickEvents(const TickEventList& events);
