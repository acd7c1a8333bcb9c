/*
 * Captures the player's current objective as a plain value that can be compared with another.
 */
#include "world/objective_serial.h"

#include "world/game_state.h"
#include "world/world.h"

uint32_t ObjectiveSerial = 0;

ObjectiveMark CurrentObjectiveMark() {
    // An index outside its table gives 0 for Active, without reading the table.
    const bool checkpoint_in_table = CurrentCheckpoint >= 0 && CurrentCheckpoint < kCheckpointCapacity;
    const bool list_in_table = CurrentKillList >= 0 && CurrentKillList < kKillListCapacity;
    return {CurrentCheckpoint, checkpoint_in_table ? Checkpoints[CurrentCheckpoint].Active : 0, CurrentKillList,
            list_in_table ? KillLists[CurrentKillList].Active : 0, GameState};
}
