// The controls of a game controller the game's actions can be bound to (their names,
// for the settings file, are in config/pad_control_names.h).
#pragma once

#include <cstdint>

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
