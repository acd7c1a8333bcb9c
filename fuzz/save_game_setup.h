// Shared by the save targets: level 1 of the shipped data in play in the fuzz work
// folder, and the checks every loaded game must pass.
#pragma once

#include <fstream>
#include <iterator>
#include <string>

#include "fuzz_support.h"
#include "game/menu.h"
#include "game/save_actions.h"
#include "game/save_writer.h"
#include "sim/weapons.h"
#include "world/button_table.h"
#include "world/game_state.h"
#include "game/level_start.h"
#include "world/picture.h"
#include "world/projectiles.h"
#include "world/world.h"

namespace fuzz {

// Copies level 1 of the shipped game into the work folder (once, from inside it).
inline void CopyShippedLevel() {
    std::ifstream in(std::string(ZELVAR_GAME_DIR) + "/level1.dat", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    FUZZ_CHECK(!bytes.empty());
    WriteBytes("level1.dat", reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

// Level 1 from its start, entered; saves are written before the call returns.
inline void StartShippedLevel() {
    ResetWorld();
    ResetGameState();
    ResetMenu();
    ResetWeapons();
    ResetPictures();
    ResetSaveActions();
    WriteSavesAtOnce(true);
    SetUpButtons();
    StartNewGame();
    ResumeFromMenu();
    if (GameState == Picture) EnterPlay();  // past the briefing
    FUZZ_CHECK(CurrentLevel == 1);
}

inline bool Within(int32_t v, int32_t low, int32_t high) { return low <= v && v <= high; }

// What the game indexes its tables with stays inside them.
inline void CheckTables() {
    FUZZ_CHECK(Within(GameState, Play, Picture));
    FUZZ_CHECK(Within(PlayerIndex, 0, kActorCapacity - 1));
    FUZZ_CHECK(Within(LastActor, -1, kActorCapacity - 1));
    FUZZ_CHECK(Within(LastWall, -1, kWallCapacity - 1));
    FUZZ_CHECK(Within(DoorCount, 0, kDoorCapacity));
    FUZZ_CHECK(Within(CurrentCheckpoint, 0, kCheckpointCapacity - 1));
    FUZZ_CHECK(Within(CurrentKillList, 0, kKillListCapacity - 1));
    FUZZ_CHECK(Within(LastProjectile, -1, kProjectileCapacity - 1));
    FUZZ_CHECK(Within(ButtonCount, 0, kButtonCapacity));
}

}  // namespace fuzz
