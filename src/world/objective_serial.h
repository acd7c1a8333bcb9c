// Counts the objectives reached or set during play (a checkpoint's script, a completed
// kill list, the rest of a script after its picture), so the game can save after each.
#pragma once

#include <cstdint>

extern uint32_t ObjectiveSerial;

inline void NoteObjectiveReached() { ++ObjectiveSerial; }

// What a checkpoint's script may change when it moves the player on. A script that
// changes none of it (one that runs on every tick the player stands in its box) sets
// no objective.
struct ObjectiveMark {
    int32_t Checkpoint;
    int32_t CheckpointActive;
    int32_t KillList;
    int32_t KillListActive;
    int32_t State;
    bool operator==(const ObjectiveMark&) const = default;
};
ObjectiveMark CurrentObjectiveMark();
