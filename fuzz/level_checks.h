// LoadLevel as the game calls it, on fresh tables, and what an accepted level must
// satisfy: every counter and index inside its table, every script and the closing text
// within their limits, nothing active yet.
#pragma once

#include <cstdint>
#include <cstring>

#include "fuzz_support.h"
#include "sim/weapons.h"
#include "world/level_loader.h"
#include "world/world.h"

namespace fuzz {

inline bool KnownLoadCode(int32_t code) {
    return (code >= 0 && code <= 84) || (code >= 89 && code <= kLevelBadDoorWallB) || code == kLevelCannotOpen;
}

inline bool ScriptFits(const char* script) {
    return strnlen(script, kScriptBytes) <= static_cast<size_t>(kScriptMaxLength);
}

inline void CheckLoadedTables() {
    FUZZ_CHECK(LastActor >= 0 && LastActor <= 100);
    FUZZ_CHECK(PlayerIndex >= 0 && PlayerIndex <= LastActor);
    FUZZ_CHECK(LastCheckpoint >= 1 && LastCheckpoint <= 100);
    FUZZ_CHECK(LastKillList < kKillListCapacity);
    FUZZ_CHECK(DoorCount >= 0 && DoorCount <= 90);
    // The file's wall count less the doors: more doors than walls leave it below -1.
    FUZZ_CHECK(LastWall + DoorCount >= -1 && LastWall + DoorCount <= 500);
    for (int32_t i = 0; i <= LastActor; ++i) {
        const Actor& a = Actors[i];
        FUZZ_CHECK(a.Id == i);
        FUZZ_CHECK(a.Model >= 0 && a.Model < kActorModelCount);
        FUZZ_CHECK(a.Weapon >= 0 && a.Weapon < kWeaponTypeCount);
        FUZZ_CHECK(a.Radius == ActorModels[a.Model].Radius && a.Hp == ActorModels[a.Model].Hp);
    }
    for (int32_t i = 0; i < DoorCount; ++i) {
        // Anywhere in the wall table: the door swap only ever touches records inside it.
        FUZZ_CHECK(Doors[i].WallA >= 0 && Doors[i].WallA < kWallCapacity);
        FUZZ_CHECK(Doors[i].WallB >= 0 && Doors[i].WallB < kWallCapacity);
    }
    for (int32_t i = 0; i <= LastCheckpoint; ++i) {
        FUZZ_CHECK(Checkpoints[i].Index == i && Checkpoints[i].Active == 0);
        FUZZ_CHECK(ScriptFits(Checkpoints[i].Script));
    }
    for (int32_t i = 0; i <= LastKillList; ++i) {
        FUZZ_CHECK(KillLists[i].Count <= kKillListMembers);  // below 0: no members
        FUZZ_CHECK(KillLists[i].Active == 0 && KillLists[i].Killed == 0);
        FUZZ_CHECK(ScriptFits(KillLists[i].Script));
    }
    FUZZ_CHECK(strnlen(ClosingText, kClosingTextBytes) <= static_cast<size_t>(kClosingTextMaxLength));
}

// Loads the file into fresh tables; the code must be one the loader knows, and an
// accepted level must pass CheckLoadedTables.
inline int32_t LoadAndCheckLevel(const char* name) {
    ResetWorld();
    ResetWeapons();
    const int32_t code = LoadLevel(name, &Level);
    FUZZ_CHECK(KnownLoadCode(code));
    if (code == 0) CheckLoadedTables();
    return code;
}

}  // namespace fuzz
