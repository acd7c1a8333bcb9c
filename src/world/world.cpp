#include "world/world.h"

#include <cmath>
#include <cstring>

namespace {

constexpr LevelTables LevelAtProgramStart() {
    LevelTables level{};
    level.PlayerIndex = 1;
    level.LastActor = 2;
    level.LastWall = 1;
    level.DoorCount = 1;
    return level;
}

}  // namespace

constinit LevelTables Level = LevelAtProgramStart();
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
    // This is how far a point on the circle at 45 degrees lies from the centre along each axis: r
    // = 10 gives 7.07, stored as 7.
    actor.Diagonal = static_cast<int32_t>(std::floor(std::sqrt(2.0) * static_cast<double>(r) * 0.5));
}

void SelectCheckpoint(int32_t n) {
    // n is used as an index unchecked, so it must lie inside the table. The box is a copy: later
    // changes to the record show only after selecting it again.
    const Checkpoint& c = Checkpoints[n];
    CurrentCheckpointRect = {c.Left, c.Top, c.Right, c.Bottom};
    CurrentCheckpoint = n;
}

int32_t FindActorById(int32_t id) {
    // LastActor is itself in use, hence <=; at -1 the loop does not run.
    for (int32_t i = 0; i <= LastActor; ++i) {
        if (Actors[i].Id == id) return i;
    }
    return -1;
}

void ResetWorld() {
    Level = LevelAtProgramStart();
    CurrentCheckpoint = 0;
    CurrentCheckpointRect = {};
    CurrentKillList = 0;
    CurrentLevel = 0;
    LastLevel = 1;
    std::memset(MessageLine, 0, sizeof MessageLine);
    std::memset(ContinuationScript, 0, sizeof ContinuationScript);
    ContinuationPending = 0;
}
