// On-screen buttons: 8 records, the first ButtonCount (6) of which form the general table.
// The table lives here, beside the other state of the run, because the level start and the
// player's death enable or disable Continue; the game's menu draws the buttons and handles
// clicks.
#pragma once

#include <cstdint>

struct Button {
    int32_t Left;
    int32_t Top;
    int32_t Right;   // inclusive
    int32_t Bottom;  // inclusive
    char Label[300];
    int32_t Highlighted;
    int32_t Disabled;
    int32_t OwnerState;
    int32_t Action;

    int32_t Set(int32_t action, int32_t left, int32_t top, int32_t right, int32_t bottom, const char* label,
                int32_t highlighted, int32_t disabled, int32_t owner_state);
};

// True when the point is on the button, its edges included.
inline bool ButtonContains(const Button& b, int32_t x, int32_t y) {
    return x >= b.Left && x <= b.Right && y >= b.Top && y <= b.Bottom;
}

constexpr int kButtonCapacity = 8;
constexpr int kContinueButton = 5;
extern Button Buttons[kButtonCapacity];
extern int32_t ButtonCount;
