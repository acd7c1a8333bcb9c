/*
 * Translates pad controls to names and back through one table indexed by the PadControl value, so
 * the table must keep the order of that enum.
 */
#include "config/pad_control_names.h"

#include <strings.h>

namespace {

constexpr const char* kNames[PadControlCount] = {
    "none",          "a",           "b",           "x",        "y",         "back",
    "start",         "leftstick",   "rightstick",  "leftshoulder", "rightshoulder", "dpup",
    "dpdown",        "dpleft",      "dpright",     "lefttrigger",  "righttrigger",
};

}  // namespace

const char* PadControlName(PadControl control) {
    // Values past the table read as "none".
    return control < PadControlCount ? kNames[control] : kNames[PadNone];
}

// Leaves *control unchanged when no name matches.
bool PadControlByName(const std::string& name, PadControl* control) {
    for (int i = 0; i < PadControlCount; ++i) {
        if (strcasecmp(name.c_str(), kNames[i]) == 0) {
            *control = static_cast<PadControl>(i);
            return true;
        }
    }
    return false;
}
