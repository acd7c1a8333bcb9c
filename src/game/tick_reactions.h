// What the game does with what happened in the world, once per tick: lets it be heard
// and tells the pad when the player was hurt.
#pragma once

#include "world/tick_events.h"

// Whether the player lost hit points (or died of it) among these events.
bool PlayerWasHurt(const TickEventList& events);

// Reacts to the events left since the last call and forgets them. Call after every
// tick, on the game's thread.
void ReactToTick();

// The timer's tick: the world advances and the game reacts.
void PlayTick();
