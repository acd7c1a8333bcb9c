// The names of the actions in the settings file's [keys] section ("forward", "quicksave",
// "load_menu", ...). The platform's table of actions has no names: it is handed the keys
// read under them.
#pragma once

#include <string_view>

#include "platform/key_bindings.h"

const char* KeyActionName(KeyAction action);
// The action a name of the file stands for (compared as the file's names are); false
// when there is none.
bool KeyActionByName(std::string_view name, KeyAction* action);
