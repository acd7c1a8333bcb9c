// Which screen is shown, how input acts and whether the tick advances the world.
#pragma once

#include <cstdint>

enum GameStateValue : int32_t {
    Play = 0,
    Lost = 1,
    Won = 2,
    Help = 3,
    Menu = 4,
    UnusedState = 5,  // no transition ever enters it; drawn black
    LoadFailed = 6,
    Picture = 7,
};

extern int32_t GameState;        // initial Menu
extern int32_t ResumeState;      // what ESC in the menu returns to: Play, Lost or Won
extern int32_t MoveKeys;         // 1 forward, 2 back, 4 left, 8 right
// The movement keys physically held now, in the same bits, followed on every screen;
// MoveKeys is set from it whenever play resumes.
extern int32_t HeldMoveKeys;
// The fire button (left mouse button) and the shot key (F4) physically held now,
// followed like HeldMoveKeys so that a loaded game fires only while they are held.
extern int32_t HeldFireButton;
extern int32_t HeldShotKey;
extern int32_t DebugMode;        // toggled by F3 in Play
extern int32_t BackdropStepDue;  // set by every Menu tick, cleared by the frame that steps the backdrop
extern int32_t BackdropCycle;    // 0..50, advanced by every Menu tick
extern int32_t QuitRequested;    // set by every path that closes the program
extern int32_t FirstFrameLogged;
// 1 once GameState has been Play since the level's start script last ran: the level is
// in progress, and ESC in the menu goes back into it as it was.
extern int32_t LevelEntered;

constexpr int32_t kMoveForward = 1;
constexpr int32_t kMoveBack = 2;
constexpr int32_t kMoveLeft = 4;
constexpr int32_t kMoveRight = 8;

// GameState = Play, noting that the level has been entered.
void EnterPlay();

void ResetGameState();
