// The controls of a game controller, named as SDL's mappings name them ("a",
// "rightshoulder", "lefttrigger", ...), so the settings file can bind them.
#pragma once

#include <cstdint>
#include <string>

enum PadControl : uint8_t {
    PadNone,
    PadA,
    PadB,
    PadX,
    PadY,
    PadBack,
    PadStart,
    PadLeftStickClick,
    PadRightStickClick,
    PadLeftShoulder,
    PadRightShoulder,
    PadDpadUp,
    PadDpadDown,
    PadDpadLeft,
    PadDpadRight,
    PadLeftTrigger,   // the triggers count as pressed beyond the trigger threshold
    PadRightTrigger,
    PadControlCount,
};

// SDL's name of a control ("none" for PadNone).
const char* PadControlName(PadControl control);
// The control of that name, letter case aside; false for a name that is none.
bool PadControlByName(const std::string& name, PadControl* control);
