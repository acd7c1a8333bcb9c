// A level script in words, for the level's designer: each command read as the game
// reads it (the same fixed-width fields, the same places where a script stops).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ScriptCommand {
    char letter;
    int32_t fields[3];  // its numbers in the order written; unused ones 0
    std::string words;  // what it does (Windows-1251, like the message it may quote)
};

struct ScriptReading {
    std::vector<ScriptCommand> commands;  // those that run, in order
    std::string stop;                     // why the game stops reading early, or empty
};

ScriptReading ReadScript(const std::string& script);
// The commands' words joined by "; ", then the stop, if any.
std::string ScriptInWords(const std::string& script);
// The weapons the script's w commands hand out (numbers of the weapon table only).
std::vector<int32_t> WeaponsGivenBy(const std::string& script);
