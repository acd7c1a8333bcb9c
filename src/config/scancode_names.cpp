/*
 * Looks up scancodes by key name and names by scancode, searching one fixed table from the start
 * either way. A name not found there is tried among the aliases, which the opposite direction does
 * not use: "Enter" gives 40, and 40 gives "Return".
 */
#include "config/scancode_names.h"

#include <iterator>

#include "sys/ini_file.h"

namespace {

// As SDL 2 names them.
constexpr NamedScancode kNames[] = {
    {4, "A"}, {5, "B"}, {6, "C"}, {7, "D"}, {8, "E"}, {9, "F"}, {10, "G"}, {11, "H"}, {12, "I"},
    {13, "J"}, {14, "K"}, {15, "L"}, {16, "M"}, {17, "N"}, {18, "O"}, {19, "P"}, {20, "Q"}, {21, "R"},
    {22, "S"}, {23, "T"}, {24, "U"}, {25, "V"}, {26, "W"}, {27, "X"}, {28, "Y"}, {29, "Z"},
    {30, "1"}, {31, "2"}, {32, "3"}, {33, "4"}, {34, "5"}, {35, "6"}, {36, "7"}, {37, "8"}, {38, "9"},
    {39, "0"},
    {40, "Return"}, {41, "Escape"}, {42, "Backspace"}, {43, "Tab"}, {44, "Space"},
    {45, "-"}, {46, "="}, {47, "["}, {48, "]"}, {49, "\\"}, {50, "#"}, {51, ";"}, {52, "'"},
    {53, "`"}, {54, ","}, {55, "."}, {56, "/"}, {57, "CapsLock"},
    {58, "F1"}, {59, "F2"}, {60, "F3"}, {61, "F4"}, {62, "F5"}, {63, "F6"}, {64, "F7"}, {65, "F8"},
    {66, "F9"}, {67, "F10"}, {68, "F11"}, {69, "F12"},
    {70, "PrintScreen"}, {71, "ScrollLock"}, {72, "Pause"}, {73, "Insert"}, {74, "Home"},
    {75, "PageUp"}, {76, "Delete"}, {77, "End"}, {78, "PageDown"},
    {79, "Right"}, {80, "Left"}, {81, "Down"}, {82, "Up"}, {83, "Numlock"},
    {84, "Keypad /"}, {85, "Keypad *"}, {86, "Keypad -"}, {87, "Keypad +"}, {88, "Keypad Enter"},
    {89, "Keypad 1"}, {90, "Keypad 2"}, {91, "Keypad 3"}, {92, "Keypad 4"}, {93, "Keypad 5"},
    {94, "Keypad 6"}, {95, "Keypad 7"}, {96, "Keypad 8"}, {97, "Keypad 9"}, {98, "Keypad 0"},
    {99, "Keypad ."}, {101, "Application"},
    {224, "Left Ctrl"}, {225, "Left Shift"}, {226, "Left Alt"}, {227, "Left GUI"},
    {228, "Right Ctrl"}, {229, "Right Shift"}, {230, "Right Alt"}, {231, "Right GUI"},
};

// Kept out of kNames so that ScancodeName and the range handed out below show one name for each
// scancode.
constexpr NamedScancode kAliases[] = {{40, "Enter"}, {41, "Esc"}};

}  // namespace

int32_t ScancodeByName(std::string_view name) {
    for (const NamedScancode& k : kNames)
        if (SameIniName(name, k.name)) return k.scancode;
    for (const NamedScancode& k : kAliases)
        if (SameIniName(name, k.name)) return k.scancode;
    // No row has scancode 0, so it can stand for an unknown name.
    return 0;
}

const char* ScancodeName(int32_t scancode) {
    // The scancodes have gaps, such as 100 and 102 to 223, so they cannot index the table
    // directly.
    for (const NamedScancode& k : kNames)
        if (k.scancode == scancode) return k.name;
    // Callers must test for null before using the name as a string.
    return nullptr;
}

// Together these give a half-open range over the table, aliases left out; it stays valid for the
// whole run.
const NamedScancode* NamedScancodesBegin() { return std::begin(kNames); }
const NamedScancode* NamedScancodesEnd() { return std::end(kNames); }
