// What the menu's list screens (the load screen, the level select) share: a list of
// rows, one chosen (its Chosen) and the first shown (its Top), moved by the navigation
// keys, a row chosen by the mouse and the rows scrolled by the wheel. A list here has
// Chosen, Top, Move(step) and RowAt(x, y); its rows are counted by its screen.
#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/platform.h"

// The choice on by step rows of count, stopping at the ends, the rows shown (shown at a
// time from Top) following it; nothing when there are no rows.
template <typename List>
void MoveListChoice(List& list, int32_t step, int32_t count, int32_t shown) {
    if (count == 0) return;
    list.Chosen = std::clamp(list.Chosen + step, 0, count - 1);
    if (list.Chosen < list.Top) list.Top = list.Chosen;
    if (list.Chosen >= list.Top + shown) list.Top = list.Chosen - shown + 1;
}

// The rows shown on by rows of count, shown at a time, the choice kept.
template <typename List>
void ScrollListRows(List& list, int32_t rows, int32_t count, int32_t shown) {
    list.Top = std::clamp(list.Top + rows, 0, std::max(0, count - shown));
}

// Up and Down move the choice by one row, Page Up and Page Down by a page (shown rows),
// Home and End to the first and the last of count. True when the key was one of these.
template <typename List>
bool MoveByListKey(List& list, uint32_t key, int32_t count, int32_t shown) {
    switch (key) {
        case platform::KeyUp: list.Move(-1); return true;
        case platform::KeyDown: list.Move(+1); return true;
        case platform::KeyPageUp: list.Move(-shown); return true;
        case platform::KeyPageDown: list.Move(+shown); return true;
        case platform::KeyHome: list.Move(-count); return true;
        case platform::KeyEnd: list.Move(+count); return true;
        default: return false;
    }
}

// The row under the point chosen; true when there was one.
template <typename List>
bool ChooseListRowAt(List& list, int32_t x, int32_t y) {
    const int32_t row = list.RowAt(x, y);
    if (row < 0) return false;
    list.Chosen = row;
    return true;
}

// The rows the wheel scrolls by: away from the user scrolls up.
constexpr int32_t WheelListRows(int32_t movement) { return movement > 0 ? -1 : +1; }
