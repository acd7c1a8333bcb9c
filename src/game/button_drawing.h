// Drawing of the on-screen buttons (the table itself is world/button_table.h).
#pragma once

#include <cstdint>

#include "world/button_table.h"

// 1 without drawing when the button's OwnerState differs from GameState; otherwise
// draws it, 0.
int32_t DrawButton(const Button& b, uint8_t* pixels, int32_t pitch);
