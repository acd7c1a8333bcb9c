// What zelvar-replay looks at between ticks, as a player looks at the screen: the
// player's place, the current objective, who a shot would hit.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "script_reader.h"

struct Snapshot {
    int32_t state;
    int32_t x, y, heading, hp;
    bool player_exists;
};

Snapshot TakeSnapshot();

// The heading, in whole degrees, that points along (dx, dy): what a turn towards it gives.
int32_t WholeDegreeBearing(double dx, double dy);
// Signed turn in whole degrees from heading to the direction of (dx, dy), -180..180.
int32_t TurnTowards(int32_t heading, double dx, double dy);

// The current objective; number -1 when nothing is active.
Objective CurrentObjective();
bool ObjectiveReached(const Objective& wanted);

// The index of the character a shot of the player's along heading would hit first, or
// -1: the hitscan ray as the game fires it (length Range), or for a launcher the straight
// flight to a distance of length.
int32_t ShotTarget(int32_t heading, int32_t length);
// Where the nearest hostile the player could shoot within range stands; false if none.
bool EnemyInSight(int32_t range, int32_t* x, int32_t* y);

// The world as text on stdout: state, objective, every character.
void PrintWorld(int64_t ticks);
