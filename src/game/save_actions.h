// What the player does with saves, all in one place: the quick save and quick load
// keys, the automatic saves, and what the screen says about them. Every function here
// runs on the main thread, between ticks.
#pragma once

#include <cstdint>
#include <string>

#include "world/save_format.h"

// The keys of the two actions ("quicksave" and "quickload" for the settings file).
struct SaveKeyBindings {
    uint32_t QuickSave;
    uint32_t QuickLoad;
};
extern SaveKeyBindings SaveKeys;  // F5 and F9 unless the settings say otherwise

// A key pressed: true when it was one of the save keys and was handled.
bool HandleSaveKey(uint32_t key);

// The player's two actions: saving in play, loading in play, on the loss screen and in
// the menu. Each reports on screen and in the log; a refused save changes nothing.
void QuickSave();
void QuickLoad();
// Loads the save at path as the quick load does, with the same reports; QuickLoad
// gives it the latest save.
void LoadSaveAt(const std::string& path);

// Why a save was refused, as the screen says it (the game's code page).
std::string SaveProblemScreenText(SaveProblem problem);

// Once per main-loop pass, between ticks: reports the saves written since the last
// look, and saves after each objective reached or set since then. SaveOnExit saves a
// level in progress when the program ends and waits for every save to be written.
// Saves are taken on the main thread and written on a thread of their own.
void AutoSaveAfterObjective();
void SaveOnExit();
// Says on screen and in the log how the saves written since the last look went.
void ReportFinishedSaves();

// At start, with no level loaded: a save on disk enables Continue, which then loads it;
// not while a demo is recorded, nor when OfferSavesAtStart(false) (a demo replayed).
void OfferSavedGame();
void OfferSavesAtStart(bool offer);

// On the loss screen and in the menu the note that F9 restores the save, drawn over
// the finished frame (the reports of saving and loading are screen notices).
void DrawSaveOverlay(uint8_t* pixels, int32_t pitch);

// Program-start values (tests and tools that run several games in one process).
void ResetSaveActions();
