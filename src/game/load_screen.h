// The load screen: every save of this game listed over the menu, newest first, one to
// pick and load with the keys, the mouse or the pad. It opens from its own button in
// the menu or its key, and is a part of the menu: GameState stays Menu while it shows,
// and everything it does comes from window messages, so a demo replays it.
#pragma once

#include <cstdint>
#include <vector>

#include "game/load_rows.h"
#include "world/button_table.h"

constexpr int32_t kLoadRowsShown = 16;
// The screen number told to the platform with the pad's layout (no GameState has it).
constexpr int32_t kLoadScreenNumber = 100;

// The rows, the one chosen and the first shown; the navigation is kept apart from the
// window messages so that it can be driven directly.
struct LoadList {
    std::vector<LoadRow> Rows;
    int32_t Chosen = 0;
    int32_t Top = 0;

    void Move(int32_t step);   // the choice on by step rows, stopping at the ends
    void Scroll(int32_t rows); // the rows shown on by rows, the choice kept
    // The row under the point, or -1.
    int32_t RowAt(int32_t x, int32_t y) const;
    // The path the choice loads; empty when there is nothing or it cannot be loaded.
    std::string PathToLoad() const;
};

extern int32_t LoadScreenShown;
extern LoadList LoadScreenList;
// The menu's button that opens the screen, outside the general table.
extern const Button& LoadMenuButton();

// The screen opened with the saves found now, or closed.
void OpenLoadScreen();
void CloseLoadScreen();

// The window's messages while the menu shows. Each returns true when it was the load
// screen's (the screen is open, or the button or key opens it).
bool LoadScreenKey(uint32_t key);
bool LoadScreenMouseMove(int32_t x, int32_t y);
bool LoadScreenClick(int32_t x, int32_t y);
bool LoadScreenWheel(int32_t movement);

// The menu's button, or the whole screen over the menu when it is open.
void DrawLoadScreen(uint8_t* pixels, int32_t pitch);
