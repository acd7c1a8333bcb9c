// A level loaded by a tool into tables of its own, never the game's globals.
#pragma once

#include <cstdint>

#include "world/world.h"

struct LevelWorld {
    Actor Actors[kActorCapacity];
    int32_t PlayerIndex;
    int32_t LastActor;
    int32_t LastWall;
    int32_t LastCheckpoint;
    int32_t LastKillList;
    int32_t DoorCount;
    Wall Walls[kWallCapacity];
    Checkpoint Checkpoints[kCheckpointCapacity];
    KillList KillLists[kKillListCapacity];
    Door Doors[kDoorCapacity];
    WeaponType WeaponTypes[kWeaponTypeCount];
    ActorModel ActorModels[kActorModelCount];
    char ClosingText[kClosingTextBytes];
};
