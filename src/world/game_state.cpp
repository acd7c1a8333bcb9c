/*
 * Holds the shared state of screens and input, starting in the menu with nothing held or entered.
 * ResetGameState repeats the initial values by hand, so a changed initial value must be changed in
 * both places.
 */
#include "world/game_state.h"

int32_t GameState = Menu;
int32_t ResumeState = Play;
int32_t MoveKeys = 0;
int32_t HeldMoveKeys = 0;
int32_t HeldFireButton = 0;
int32_t HeldShotKey = 0;
int32_t DebugMode = 0;
int32_t BackdropStepDue = 0;
int32_t BackdropCycle = 0;
int32_t QuitRequested = 0;
int32_t FirstFrameLogged = 0;
int32_t LevelEntered = 0;

void EnterPlay() {
    GameState = Play;
    LevelEntered = 1;
}

void ResetGameState() {
    GameState = Menu;
    ResumeState = Play;
    MoveKeys = 0;
    HeldMoveKeys = 0;
    HeldFireButton = 0;
    HeldShotKey = 0;
    DebugMode = 0;
    BackdropStepDue = 0;
    BackdropCycle = 0;
    QuitRequested = 0;
    FirstFrameLogged = 0;
    LevelEntered = 0;
}
