// The settings screen: the player's settings on pages over the menu, each changed with
// the keys, the mouse or the pad and in use at once where it can be; leaving the screen
// keeps the changes in the settings file. It opens from its own button in the menu or
// its key (F10, pad X) and is a part of the menu: GameState stays Menu while it shows,
// and it acts on window messages only, so a demo replays it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "config/settings_file.h"
#include "game/settings_layout.h"
#include "game/settings_rows.h"
#include "world/button_table.h"

// The screen number told to the platform with the pad's layout (no GameState has it).
constexpr int32_t kSettingsScreenNumber = 101;

struct SettingsScreenState {
    int32_t Page = 0;
    int32_t Row = -1;  // -1: the pages' tabs
    int32_t Top = 0;   // the first row shown
    int32_t Slot = 0;  // on a Key row: its first or second key
    bool Capturing = false;  // waiting for the key to bind
    bool WriteFailed = false;  // the last leaving could not write: the next one leaves anyway
    std::string Message;     // what the last action said (Windows-1251)
    std::vector<SettingName> Changed;  // the file's values to write on leaving
    int32_t PreviewDegrees = 0;  // the mouse page's arrow, turned by the mouse
    int32_t LastMouseX = -1;
};

extern int32_t SettingsScreenShown;
extern SettingsScreenState SettingsScreen;
// The menu's button that opens the screen, outside the general table.
const Button& SettingsMenuButton();

void OpenSettingsScreen();
// Keeps the changes in the file and closes the screen; a write that fails keeps the
// screen open once, saying why (the settings stay in use and are written next time).
void LeaveSettingsScreen();
// Closed without writing (the program's reset).
void CloseSettingsScreen();
// The game ends: what the screen changed and has not written yet (it is open, or the
// last write failed) goes into the file now, failures only reported.
void KeepSettingsScreenChanges();

const SettingsRow* ChosenSettingsRow();

// The window's messages while the menu shows. Each returns true when it was the
// screen's (it is open, or its button or key opens it). A key's lparam carries its
// place on the keyboard while a key is awaited.
bool SettingsScreenKey(uint32_t key, uint32_t lparam);
bool SettingsScreenMouseMove(int32_t x, int32_t y);
bool SettingsScreenClick(int32_t x, int32_t y);
bool SettingsScreenWheel(int32_t movement);

// The menu's button, or the whole screen over the menu when it is open.
void DrawSettingsScreen(uint8_t* pixels, int32_t pitch);
