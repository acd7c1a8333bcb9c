/*
 * Holds the button records, zeroed at start, and overwrites one whole record at a time; filling a
 * record leaves ButtonCount as it was.
 */
#include "world/button_table.h"

#include <cstdio>

Button Buttons[kButtonCapacity];
int32_t ButtonCount = 0;

int32_t Button::Set(int32_t action, int32_t left, int32_t top, int32_t right, int32_t bottom, const char* label,
                    int32_t highlighted, int32_t disabled, int32_t owner_state) {
    Action = action;
    Left = left;
    Top = top;
    Right = right;
    Bottom = bottom;
    // Longer labels are cut to 299 characters plus the terminator.
    std::snprintf(Label, sizeof Label, "%s", label);
    Highlighted = highlighted;
    Disabled = disabled;
    OwnerState = owner_state;
    return 0;
}
