#include "game/level_start.h"

#include <cstdio>

#include "tovik/tovik.h"
#include "world/button_table.h"
#include "sys/event_log.h"
#include "world/event_script.h"
#include "world/game_state.h"
#include "world/level_files.h"
#include "world/level_loader.h"
#include "world/played_level.h"
#include "world/world.h"

char LevelFileName[64];

namespace {

int32_t LastActorInTable() { return LastActor < kActorCapacity ? LastActor : kActorCapacity - 1; }

void NameLevel() { std::snprintf(LevelFileName, sizeof LevelFileName, "level%i.dat", CurrentLevel); }

int32_t LoadNamedLevelFile() {
    if (const char* only = OnlyLevelFile()) {
        return LoadLevelFromPath(only, &Level);
    }
    return LoadLevel(LevelFileName, &Level);
}

// The file's checksum is taken once here, for the saves of this level.
int32_t LoadNamedLevel() {
    const int32_t result = LoadNamedLevelFile();
    if (result == 0) {
        NotePlayedLevel(CurrentLevel);
    } else {
        ForgetPlayedLevel();
    }
    return result;
}

// Nothing can continue a partly loaded level.
void FailLevelStart() {
    CurrentLevel = 0;
    GameState = LoadFailed;
    LevelEntered = 0;
    Buttons[kContinueButton].Disabled = 1;
}

void InitBots() {
    for (int32_t i = 0; i <= LastActorInTable(); ++i) {
        bot_move2(kBotInitSlot, i, 0, nullptr, 0, nullptr, nullptr, nullptr);
    }
}

void RunStartScript() {
    LevelEntered = 0;
    CurrentKillList = 0;
    RunScript(Checkpoints[0].Script);
}

// Into the screen ResumeState names, unless the start script showed a picture.
void ShowResumeState() {
    if (GameState == Picture) return;
    if (ResumeState == Play) {
        EnterPlay();
    } else {
        GameState = ResumeState;
    }
}

}  // namespace

void ResetActors() {
    for (int32_t i = 0; i <= LastActorInTable(); ++i) {
        Actor& actor = Actors[i];
        actor.FireHeld = 0;
        actor.FireCooldown = 0;
        actor.MuzzleFlash = 0;
        SetActorSize(actor, actor.Radius);
    }
}

void StartNewGame() {
    CurrentLevel = 1;
    NameLevel();
    const int32_t result = LoadNamedLevel();
    if (result != 0) {
        EventLog::Writef(" loadmir oblom ret=%d", result);
        FailLevelStart();
        return;
    }
    // The start script runs before the reset and before the keys are cleared; the menu
    // stays on screen unless the script left it.
    InitBots();
    RunStartScript();
    ResetActors();
    MoveKeys = 0;
    ResumeState = Play;
    Buttons[kContinueButton].Disabled = 0;
}

void ResumeFromMenu() {
    // A level already entered goes on as it was: its start script would set the first
    // objective again, and a kill list already completed would never complete again.
    const bool in_progress = CurrentLevel != 0 && LevelEntered != 0;
    if (ResumeState == Play && !in_progress) {
        if (CurrentLevel == 0) {
            CurrentLevel = 1;
            NameLevel();
            if (LoadNamedLevel() != 0) {
                FailLevelStart();
                return;
            }
            InitBots();
            ResetActors();
        }
        // Also when the level was loaded by the new-game button but not yet entered:
        // its start script runs a second time.
        MoveKeys = 0;
        RunStartScript();
    }
    ShowResumeState();
}

void AdvanceFromWon() {
    if (CurrentLevel < LastLevel) {
        CurrentLevel += 1;
        NameLevel();
        if (LoadNamedLevel() != 0) {
            FailLevelStart();
            return;
        }
        InitBots();
        RunStartScript();
        MoveKeys = 0;
        ResetActors();
        if (GameState != Picture) EnterPlay();
        ResumeState = Play;
        return;
    }
    // The last level is complete: the game is over.
    GameState = Menu;
    LevelEntered = 0;
    CurrentLevel = 0;
    ResumeState = Play;
    Buttons[kContinueButton].Disabled = 1;
}
