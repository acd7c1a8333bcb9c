// The small level the script targets run against, loaded once, and a copy of every
// table a script or a tick can change, so that each input starts from the same world.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "sim/random.h"
#include "sim/weapons.h"
#include "world/event_script.h"
#include "world/game_state.h"
#include "world/level_loader.h"
#include "world/world.h"

namespace fuzz {

// Five characters around the player at (1500, 1500), who stands in checkpoint 1; a
// door leaf with its spare and a second door over an outer wall; two kill lists; a
// hitscan, a projectile and a dud weapon; a tiny, a zero-size and a huge model.
inline const std::vector<std::string> kLevel = {
    "MH106", "am", "0", "np", "4", "nw", "6", "nchkpts", "3", "nlist", "1", "ndoor", "2", "pjs",
    "p-j", "1500", "1500", "0", "8", "0", "0",
    "p-j", "1560", "1500", "270", "1", "1", "1",
    "p-j", "1440", "1500", "90", "1", "2", "0",
    "p-j", "1500", "1560", "0", "8", "1", "1",
    "p-j", "2500", "2500", "45", "1", "3", "2",
    "walls",
    "cw-al", "0", "2999", "0", "49",
    "cw-al", "0", "2999", "2950", "2999",
    "cw-al", "0", "49", "50", "2949",
    "cw-al", "2950", "2999", "50", "2949",
    "cw-al", "1700", "1720", "1300", "1700",
    "cw-al", "1700", "1720", "1200", "1299",
    "cw-al", "2900", "2999", "50", "100",
    "checkpoints",
    "chkpt", "0", "0", "0", "0", "a01",
    "chkpt", "1400", "1600", "1400", "1600", "mHEREm",
    "chkpt", "2400", "2600", "2400", "2600", "n",
    "chkpt", "100", "200", "100", "200", "s002a01",
    "kill_lists",
    "klist", "2", "1", "2", "a02",
    "klist", "2", "3", "4", "mALLml00",
    "doors",
    "door", "4", "5",
    "door", "3", "6",
    "weapons",
    "wea", "2", "0", "600", "30", "0", "0", "0",
    "wea", "1", "0", "0", "40", "0", "0", "0",
    "wea", "0", "0", "0", "0", "0", "0", "0",
    "wea", "0", "0", "0", "0", "0", "0", "0",
    "wea", "0", "0", "0", "0", "0", "0", "0",
    "wea", "0", "0", "0", "0", "0", "0", "0",
    "wea", "0", "0", "0", "0", "0", "0", "0",
    "wea", "2", "0", "3000", "100", "0", "0", "0",
    "models",
    "model", "12", "0", "0", "100", "0", "0", "0", "0", "0", "0", "0",
    "model", "10", "0", "0", "60", "0", "0", "0", "0", "0", "0", "0",
    "model", "0", "0", "0", "1", "0", "0", "0", "0", "0", "0", "0",
    "model", "500", "0", "0", "5", "0", "0", "0", "0", "0", "0", "0",
    "model", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0",
    "model", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0",
    "model", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0",
    "model", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0",
    "nazur", "done", "theend",
};

// Everything a script or a tick can change.
struct WorldCopy {
    Actor actors[kActorCapacity];
    // last_actor, like the other last_ fields, is the index of the last entry in use, so -1 means
    // none: the five characters of kLevel give 4.
    int32_t player_index, last_actor;
    // Tables are kept whole, including the slots past the last one in use, so that whatever an
    // input left in an unused slot is gone before the next input runs.
    Wall walls[kWallCapacity];
    int32_t last_wall;
    Door doors[kDoorCapacity];
    // A count, not a last index as for the walls: two doors give 2.
    int32_t door_count;
    Checkpoint checkpoints[kCheckpointCapacity];
    int32_t last_checkpoint;
    KillList kill_lists[kKillListCapacity];
    int32_t last_kill_list;
    WeaponType weapon_types[kWeaponTypeCount];
    int32_t current_checkpoint;
    CheckpointRect current_checkpoint_rect;
    int32_t current_kill_list;
    char message_line[kMessageLineBytes];
    char continuation_script[kContinuationBytes];
    int32_t continuation_pending;
    Projectile projectiles[kProjectileCapacity];
    int32_t last_projectile;
    ShotSlot shot_slots[kShotSlotCapacity];
};

// LoadScriptLevel fills this as its last step. It must not be written after that, since the live
// tables are restored from it and compared with it.
inline WorldCopy LoadedWorld;

// Both sides are references to arrays of the same type and length, so tables that do not match
// fail to compile and sizeof gives the whole array, not a pointer. memcpy also takes the padding
// bytes, so a memcmp of a restored table with its copy finds them equal; T must be trivially
// copyable.
template <typename T, size_t N>
void CopyTable(T (&to)[N], const T (&from)[N]) {
    std::memcpy(to, from, sizeof to);
}

// Mirrors RestoreWorld line by line. State added to WorldCopy needs a line in both, or changes
// made by one input reach the next one.
inline void SaveWorld(WorldCopy& w) {
    CopyTable(w.actors, Actors);
    w.player_index = PlayerIndex;
    w.last_actor = LastActor;
    CopyTable(w.walls, Walls);
    w.last_wall = LastWall;
    CopyTable(w.doors, Doors);
    w.door_count = DoorCount;
    CopyTable(w.checkpoints, Checkpoints);
    w.last_checkpoint = LastCheckpoint;
    CopyTable(w.kill_lists, KillLists);
    w.last_kill_list = LastKillList;
    CopyTable(w.weapon_types, WeaponTypes);
    w.current_checkpoint = CurrentCheckpoint;
    w.current_checkpoint_rect = CurrentCheckpointRect;
    w.current_kill_list = CurrentKillList;
    CopyTable(w.message_line, MessageLine);
    CopyTable(w.continuation_script, ContinuationScript);
    w.continuation_pending = ContinuationPending;
    CopyTable(w.projectiles, Projectiles);
    w.last_projectile = LastProjectile;
    CopyTable(w.shot_slots, ShotSlots);
}

inline void RestoreWorld(const WorldCopy& w) {
    CopyTable(Actors, w.actors);
    PlayerIndex = w.player_index;
    LastActor = w.last_actor;
    CopyTable(Walls, w.walls);
    LastWall = w.last_wall;
    CopyTable(Doors, w.doors);
    DoorCount = w.door_count;
    CopyTable(Checkpoints, w.checkpoints);
    LastCheckpoint = w.last_checkpoint;
    CopyTable(KillLists, w.kill_lists);
    LastKillList = w.last_kill_list;
    CopyTable(WeaponTypes, w.weapon_types);
    CurrentCheckpoint = w.current_checkpoint;
    CurrentCheckpointRect = w.current_checkpoint_rect;
    CurrentKillList = w.current_kill_list;
    CopyTable(MessageLine, w.message_line);
    CopyTable(ContinuationScript, w.continuation_script);
    ContinuationPending = w.continuation_pending;
    CopyTable(Projectiles, w.projectiles);
    LastProjectile = w.last_projectile;
    CopyTable(ShotSlots, w.shot_slots);
    // The state is set afresh, not copied. Play is assigned after ResetGameState so that it holds
    // whatever the reset leaves in GameState.
    ResetGameState();
    GameState = Play;
    // The fixed seed gives the same random draws each time an input runs, so a failure can be
    // repeated.
    SeedRandom(1);
}

// Loads the level above and runs its start script; the world then is LoadedWorld.
inline void LoadScriptLevel() {
    std::string text;
    for (const std::string& line : kLevel) text += line + "\r\n";
    fuzz::WriteScrambled("level1.dat", reinterpret_cast<const uint8_t*>(text.data()), text.size());
    ResetWorld();
    ResetWeapons();
    const int32_t code = LoadLevel("level1.dat", &Level);
    FUZZ_CHECK(code == 0);
    RunScript(Checkpoints[0].Script);
    for (int32_t i = 0; i <= LastActor; ++i) SetActorSize(Actors[i], Actors[i].Radius);
    SaveWorld(LoadedWorld);
}

// What a script, and a tick after it, must leave: the small level's counts, every index
// inside its table, texts within their buffers, a state a script or the tick can set.
inline void CheckScriptWorld() {
    // -1 stands for no characters; 4 is the last of the five loaded, so their number may fall but
    // not grow.
    FUZZ_CHECK(LastActor >= -1 && LastActor <= 4);
    FUZZ_CHECK(PlayerIndex >= 0 && PlayerIndex < kActorCapacity);
    FUZZ_CHECK(LastProjectile >= -1 && LastProjectile < kProjectileCapacity);
    // kLevel lists seven walls, 0 to 6, but the loaded world ends at wall 4; walls 5 and 6 are the
    // second walls named by the two doors. Neither number may change afterwards.
    FUZZ_CHECK(LastWall == 4 && DoorCount == 2);
    FUZZ_CHECK(CurrentCheckpoint >= 0 && CurrentCheckpoint < kCheckpointCapacity);
    FUZZ_CHECK(CurrentKillList >= 0 && CurrentKillList < kKillListCapacity);
    FUZZ_CHECK(strnlen(MessageLine, kMessageLineBytes) <= static_cast<size_t>(kMessageLineMaxLength));
    // strnlen returns its limit when it finds no terminator, so an unterminated text gives
    // kContinuationBytes and fails the strict comparison.
    FUZZ_CHECK(strnlen(ContinuationScript, kContinuationBytes) < static_cast<size_t>(kContinuationBytes));
    FUZZ_CHECK(GameState == Play || GameState == Lost || GameState == Won || GameState == Picture);
    for (int32_t i = 0; i <= LastActor; ++i) {
        FUZZ_CHECK(Actors[i].Weapon >= 0 && Actors[i].Weapon < kWeaponTypeCount);
        FUZZ_CHECK(Actors[i].Id >= 0 && Actors[i].Id <= 4);
    }
}

}  // namespace fuzz
