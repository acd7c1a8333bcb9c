// Key bindings as the settings file writes them: a list of key names, each perhaps
// with "Alt+", read into the platform's plain KeyBinding records and named back.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/key_bindings.h"

// "W, Up", "Alt+Return", "" (no key): false with the problem for a list it cannot read.
bool ParseKeyList(std::string_view text, std::vector<KeyBinding>* keys, std::string* problem);
std::string KeyBindingName(const KeyBinding& key);
