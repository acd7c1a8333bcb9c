// The level-select screen: the levels of the campaign the player has reached, listed
// over the menu, one to pick with the keys, the mouse or the pad and start as the
// new-game button starts level 1, at the difficulty chosen now. Its button ("Выбор
// уровня") shows in the menu once a level beyond the first has been reached. Like the
// load screen it is a part of the menu (GameState stays Menu) driven by window
// messages only, so a demo replays it; its button is kept outside the button table, so
// saves are unchanged by it. The same place shows the difficulty chosen when it is not
// Normal.
#pragma once

#include <cstdint>
#include <vector>

#include "world/button_table.h"

// The screen number told to the platform with the pad's layout (no GameState has it).
constexpr int32_t kLevelSelectScreenNumber = 102;
constexpr int32_t kLevelRowsShown = 16;

// The levels offered, the one chosen and the first shown.
struct LevelList {
    std::vector<int32_t> Levels;
    int32_t Chosen = 0;
    int32_t Top = 0;

    void Move(int32_t step);  // the choice on by step rows, stopping at the ends
    void Scroll(int32_t rows);
    int32_t RowAt(int32_t x, int32_t y) const;  // the row under the point, or -1
    int32_t ChosenLevel() const;                // 0 when there is none
};

extern int32_t LevelSelectShown;
extern LevelList LevelSelectList;

// The menu's button, outside the general table.
const Button& LevelSelectButton();
// True when the menu offers the button now.
bool LevelSelectOffered();

void OpenLevelSelect();
void CloseLevelSelect();
// Starts the level as a new game starts level 1; the screen closes.
void StartChosenLevel(int32_t level);

// The window's messages while the menu shows; true when they were this screen's.
bool LevelSelectKey(uint32_t key);
bool LevelSelectMouseMove(int32_t x, int32_t y);
bool LevelSelectClick(int32_t x, int32_t y);
bool LevelSelectWheel(int32_t movement);

// The button and the difficulty line in the menu, or the whole screen when it is open.
void DrawLevelSelect(uint8_t* pixels, int32_t pitch);
