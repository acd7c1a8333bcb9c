// How the gamepad plays: one record the settings file's [pad] section fills; until it
// does, these defaults. Stick and trigger values are SDL's raw ones (-32768..32767 for
// a stick axis, 0..32767 for a trigger).
#pragma once

#include <cstdint>
#include <string>

#include "platform/pad_controls.h"

// What each of the game's actions is bound to (PadNone: nothing). The sticks and the
// d-pad are fixed: the left stick walks, the right one turns, the d-pad is the arrows.
struct PadBindings {
    PadControl fire = PadRightTrigger;      // the left mouse button, in play
    PadControl launch = PadLeftTrigger;     // F4, in play
    PadControl launch_too = PadRightShoulder;
    PadControl pause = PadStart;            // ESC on every screen
    PadControl help = PadBack;              // F1
    PadControl confirm = PadA;              // SPACE on a picture, Return in the menu, ESC on
                                            // the loss, win and help screens
    PadControl back = PadB;                 // ESC where ESC goes back to the menu
};

struct PadSettings {
    PadBindings bindings;
    // Degrees a second the right stick turns the player at full deflection.
    double turn_speed = 180.0;
    // Stick travel that does nothing, so a worn stick resting off centre stays still.
    int32_t walk_dead_zone = 8000;
    int32_t turn_dead_zone = 8000;
    // Turn speed grows with the deflection to this power: fine aim near the centre.
    double turn_curve = 2.0;
    // A trigger counts as pulled beyond this.
    int32_t trigger_threshold = 8000;
    // A short pulse when the player is hit, on pads that can rumble.
    bool rumble = true;
    // The mappings file; empty: gamecontrollerdb.txt in the settings folder.
    std::string mappings;
};

// The settings in force; the settings file writes here before the window opens.
PadSettings& ActivePadSettings();
