// The pad's controls by name, as SDL's mappings name them ("a", "rightshoulder",
// "lefttrigger", ...), so the settings file can bind them.
#pragma once

#include <string>

#include "platform/pad_controls.h"

// SDL's name of a control ("none" for PadNone).
const char* PadControlName(PadControl control);
// The control of that name, letter case aside; false for a name that is none.
bool PadControlByName(const std::string& name, PadControl* control);
