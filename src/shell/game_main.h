// The program's entry function, the platform set-up and the shutdown.
#pragma once

#include <cstdint>

// Runs the whole game; the result is the process exit code.
int GameMain();
int32_t GameInit();
void GameShutdown();
// Pumps messages and draws frames until the quit message; returns its code.
int32_t mainLoop();
// GameMain in three steps, for a caller that runs the passes itself (the browser, one
// pass per animation frame): everything before the main loop (false: the game cannot
// start, and GameMain would return 0); one pass of the main loop (false when the quit
// message came, its code in *exit_code); everything after the loop (returns exit_code).
bool GameStart();
bool MainLoopPass(int32_t* exit_code);
int GameEnd(int32_t exit_code);

// Where the bot module's interface version comes from (tests replace it).
extern int32_t (*BotInterfaceVersion)();

// Frees what an early exit left behind and puts the game's globals back to their
// program-start values, so one process can run the game several times.
void ResetGameProgram();
