#include "world/world.h"

#include <cmath>
#include <cstring>

#include "world/difficulty.h"

Actor Actors[kActorCapacity];
int32_t PlayerIndex = 1;
int32_t LastActor = 2;
Wall Walls[kWallCapacity];
int32_t LastWall = 1;
Door Doors[kDoorCapacity];
int32_t DoorCount = 1;
Checkpoint Checkpoints[kCheckpointCapacity];
int32_t LastCheckpoint = 0;
KillList KillLists[kKillListCapacity];
int32_t LastKillList = 0;
WeaponType WeaponTypes[kWeaponTypeCount];
ActorModel ActorModels[kActorModelCount];
char ClosingText[kClosingTextBytes];
int32_t CurrentCheckpoint = 0;
CheckpointRect CurrentCheckpointRect;
int32_t CurrentKillList = 0;
int32_t CurrentLevel = 0;
int32_t LastLevel = 1;
char MessageLine[kMessageLineBytes];
char ContinuationScript[kContinuationBytes];
int32_t ContinuationPending = 0;

void SetActorSize(Actor& actor, int32_t r) {
    actor.Radius = r;
    actor.Diagonal = static_cast<int32_t>(std::floor(std::sqrt(2.0) * static_cast<double>(r) * 0.5));
}

void SelectCheckpoint(int32_t n) {
    const Checkpoint& c = Checkpoints[n];
    CurrentCheckpointRect = {c.Left, c.Top, c.Right, c.Bottom};
    CurrentCheckpoint = n;
}

int32_t FindActorById(int32_t id) {
    for (int32_t i = 0; i <= LastActor; ++i) {
        if (Actors[i].Id == id) return i;
    }
    return -1;
}

void ResetWorld() {
    std::memset(Actors, 0, sizeof Actors);
    PlayerIndex = 1;
    LastActor = 2;
    std::memset(Walls, 0, sizeof Walls);
    LastWall = 1;
    std::memset(Doors, 0, sizeof Doors);
    DoorCount = 1;
    std::memset(Checkpoints, 0, sizeof Checkpoints);
    LastCheckpoint = 0;
    std::memset(KillLists, 0, sizeof KillLists);
    LastKillList = 0;
    std::memset(WeaponTypes, 0, sizeof WeaponTypes);
    std::memset(ActorModels, 0, sizeof ActorModels);
    std::memset(ClosingText, 0, sizeof ClosingText);
    CurrentCheckpoint = 0;
    CurrentCheckpointRect = {};
    CurrentKillList = 0;
    CurrentLevel = 0;
    LastLevel = 1;
    std::memset(MessageLine, 0, sizeof MessageLine);
    std::memset(ContinuationScript, 0, sizeof ContinuationScript);
    ContinuationPending = 0;
    ResetDifficulty();
}
