// The pad's layout: which of the game's keys (and the fire button) a pad's state holds
// down on each screen, by the bindings of the settings. The game sees only these keys,
// so every screen and every demo behaves as with a keyboard and mouse.
#pragma once

#include <bitset>
#include <cstdint>

#include "platform/pad_controls.h"
#include "platform/pad_mapping.h"
#include "platform/pad_settings.h"
#include "platform/platform.h"

// One pad's state, in SDL's raw units (sticks -32768..32767 with y growing downwards,
// triggers 0..32767). The triggers' entries of `buttons` are not used.
struct PadInput {
    int32_t left_x = 0;
    int32_t left_y = 0;
    int32_t right_x = 0;
    int32_t left_trigger = 0;
    int32_t right_trigger = 0;
    bool buttons[PadControlCount] = {};
};

// Virtual-key codes, with code 1 standing for the fire button (the mouse's left button).
using PadKeySet = std::bitset<256>;
constexpr uint32_t kPadFire = 1;
// The menu's key for the list of saved games, which Y gives on a pad: the pad alone
// reaches every screen.
constexpr uint32_t kPadLoadList = 'L';
// The menu's key for the settings screen, which X gives.
constexpr uint32_t kPadSettings = platform::KeyF10;
// The menu's key for the level select, which the left shoulder gives.
constexpr uint32_t kPadLevelSelect = 'V';

constexpr int32_t kNotPressed = -1000;

// What the layout remembers from one pass to the next: the left stick's ways (for
// their hysteresis) and the layout it was read for, and the screen each control's
// press began on.
struct PadLayoutMemory {
    StickPush left_stick;
    bool stick_walks = false;
    int32_t pressed_on[PadControlCount];
    PadLayoutMemory() {
        for (int32_t& p : pressed_on) p = kNotPressed;
    }
};

// Whether a control is pressed (a trigger: pulled beyond the threshold).
bool Pressed(const PadInput& input, PadControl control, const PadSettings& settings);

// The keys the pad holds on a screen of this layout. The pause, help, confirm and back
// controls act only on the screen where they were pressed (screens told apart by
// `screen`): the A that starts a new game does not also dismiss the picture that
// comes up.
PadKeySet WantedKeys(const PadInput& input, platform::PadLayout layout, int32_t screen, const PadSettings& settings,
                     PadLayoutMemory* memory);
