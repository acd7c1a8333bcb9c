// Starting a level from the three places that do it. The paths share their building
// blocks but differ in order and bookkeeping; all run on the main thread between
// ticks, while GameState is Menu or Won.
#pragma once

#include <cstdint>

// "level%i.dat" of the level being started.
extern char LevelFileName[64];

// The menu's new-game button: loads level 1 and leaves the menu on screen.
void StartNewGame();
// ESC in the menu: returns to ResumeState. A level in progress goes on as it was; one
// not yet entered (or none: level 1 is loaded) has its start script run first.
void ResumeFromMenu();
// ESC on the level-complete screen: the next level, or the menu after the last one.
void AdvanceFromWon();
// Clears every character's trigger state and sizes its collision shape from its Radius;
// also run once at start-up over the initial actor range.
void ResetActors();
