#include "sim/triggers.h"

#include "sim/collision.h"
#include "world/button_table.h"
#include "world/event_script.h"
#include "world/game_state.h"
#include "world/objective_serial.h"
#include "world/world.h"

void CountKill(int32_t id) {
    if (KillLists[CurrentKillList].Active == 0) return;
    // The list and its fields are read afresh at every entry: its script may select
    // another kill list, whose entries then continue the scan.
    for (int32_t e = 0; e < KillLists[CurrentKillList].Count && e < kKillListMembers; ++e) {
        KillList& list = KillLists[CurrentKillList];
        if (list.Members[e] != id) continue;
        ++list.Killed;
        // Equality, not "at least": later deaths carry Killed past Count silently.
        if (list.Killed == list.Count) {
            NoteObjectiveReached();
            RunScript(list.Script);
        }
    }
}

namespace {

void LoseGame() {
    GameState = Lost;
    ResumeState = Lost;
    Buttons[kContinueButton].Disabled = 1;
}

}  // namespace

void SweepDeadActors() {
    // The record moved into a freed index is examined by the next tick's sweep.
    for (int32_t i = 0; i <= LastActor; ++i) {
        if (Actors[i].Hp > 0) continue;
        CountKill(Actors[i].Id);
        Actors[i] = Actors[LastActor];
        if (i == PlayerIndex) LoseGame();
        if (PlayerIndex == LastActor) PlayerIndex = i;
        --LastActor;
    }
}

void TestCheckpoint() {
    // PlayerIndex comes from the level file; an index outside the table has no octagon.
    if (PlayerIndex < 0 || PlayerIndex >= kActorCapacity) return;
    const Octagon octagon = ActorOctagon(Actors[PlayerIndex]);
    const CheckpointRect& box = CurrentCheckpointRect;
    bool inside = false;
    for (int k = 0; k < 8 && !inside; ++k) {
        inside = box.Left <= octagon.X[k] && octagon.X[k] <= box.Right && box.Top <= octagon.Y[k] &&
                 octagon.Y[k] <= box.Bottom;
    }
    if (!inside || GameState != Play) return;
    Checkpoint& checkpoint = Checkpoints[CurrentCheckpoint];
    if (checkpoint.Active != 0) {
        const ObjectiveMark before = CurrentObjectiveMark();
        RunScript(checkpoint.Script);
        if (!(CurrentObjectiveMark() == before)) NoteObjectiveReached();
    }
}
