/*
 * Tries a level file before play: the path is registered as the only level, the file is loaded
 * into one private set of tables, and a nonzero loader code is turned into a message on the error
 * stream.
 */
#include "shell/level_option.h"

#include <cstring>

#include "world/level_check.h"
#include "world/level_files.h"
#include "world/level_loader.h"
#include "world/world.h"

namespace {

// Kept apart from the world tables: nothing of the game is running yet.
struct ScratchLevel {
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

ScratchLevel Scratch;

}  // namespace

int CheckAndPlayOnlyLevel(const std::string& path, std::FILE* err) {
    // Registered before the check and not withdrawn when it fails, so the path stays chosen
    // whatever code is returned.
    PlayOnlyLevelFile(path);
    // The tables are static and keep what an earlier call loaded; clearing them first means the
    // counts reported below cannot come from a previous file.
    std::memset(&Scratch, 0, sizeof Scratch);
    LevelLoadReport report;
    ScratchLevel& s = Scratch;
    const int32_t code = LoadLevelFromPath(path.c_str(), s.Actors, &s.PlayerIndex, &s.LastActor, &s.LastWall,
                                           &s.LastCheckpoint, &s.LastKillList, &s.DoorCount, s.Walls,
                                           s.Checkpoints, s.KillLists, s.Doors, s.WeaponTypes, s.ActorModels,
                                           s.ClosingText, &report);
    if (code != 0) {
        const LevelLoadCounts counts = {s.PlayerIndex,  s.LastActor, s.LastWall,  s.LastCheckpoint,
                                        s.LastKillList, s.DoorCount, s.ClosingText};
        std::fprintf(err, "zelvar: level %s: %s\n", path.c_str(),
                     LevelCheckLine(code, path.c_str(), report, counts, nullptr).c_str());
    }
    return code;
}
