// The settings screen's pages, each a table of rows: what a row shows, how its value
// changes, the settings file's value it writes and how the change reaches the game at
// once. A new setting is one more row of its page's table (settings_rows.cpp).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "config/settings_file.h"
#include "platform/platform.h"
#include "platform/settings.h"

enum class RowKind : uint8_t {
    Toggle,  // on or off; Return, Left or Right flips it
    Steps,   // a number by steps between limits
    Slider,  // as Steps, drawn as a bar
    Choice,  // one of a list, by its place in the list
    Key,     // an action's keys; Return waits for the new one
    Command, // Return does it (reset the keys)
};

// What a change reaches at once; what is read where it is used needs nothing more.
enum class RowApply : uint8_t {
    Display,  // the window, the picture, the mouse: the platform follows the settings
    Sound,    // the volume and the effects of the sound playing now
    Motion,   // frames drawn between ticks
    View,     // what the play screen shows: the drawing's view options (the frame's
              // width from the next play frame on)
    Difficulty,  // the choice for the next level start; a level going keeps its own
    Record,   // the platform's record (pad, keys, game): read where used
};

// The mute of this run, which the file does not keep (the mute key toggles it too).
struct SoundMute {};
// The default keys for every action.
struct KeysReset {};

using RowField = std::variant<bool Settings::*, int32_t Settings::*, double Settings::*, PadControl Settings::*,
                              ViewWidthChoice Settings::*, std::string Settings::*, KeyAction, SoundMute, KeysReset>;

// One place of a Choice that is not a pad's button: as the screen shows it, and what it
// stands for: a width's pixels (0 for auto), or a text setting's word.
struct ChoicePlace {
    const char* label;  // Windows-1251
    int32_t pixels = 0;
    const char* word = nullptr;
};

struct SettingsRow {
    const char* label;  // Windows-1251
    RowKind kind;
    RowField field;
    double low = 0, high = 0, step = 0;  // Steps and Slider; Choice: the first and last place
    const char* section = nullptr;       // the file's value it writes; nullptr for none
    const char* key = nullptr;
    RowApply apply = RowApply::Record;
    const char* low_text = nullptr;  // shown for the lowest value instead of the number
    std::span<const ChoicePlace> places = {};  // a Choice's places; none: a pad's buttons
};

struct SettingsPage {
    const char* title;  // Windows-1251, on its tab
    std::vector<SettingsRow> rows;
    bool shows_mouse_turn = false;  // an arrow the mouse turns, to try the sensitivity
};

const std::vector<SettingsPage>& SettingsPages();

// The row's value as a number: 0 or 1, the number, a Choice's place (a value that is
// none of its places counts as the first); 0 for keys.
double RowValue(const SettingsRow& row, const Settings& settings, bool muted);
// One step up (direction +1) or down (-1): Toggle flips, Steps and Slider keep to their
// limits and to whole steps (a value from the file beyond a limit is not pulled in by a
// step away from it), Choice goes round. False when nothing changed.
bool StepRow(const SettingsRow& row, int32_t direction, Settings* settings, bool* muted);
// The value as the screen shows it (Windows-1251); a pad's buttons by the pad's face.
std::string RowText(const SettingsRow& row, const Settings& settings, bool muted,
                    platform::PadFace face = platform::PadFace::Xbox);
// The file's values the row changes: its own, or every action's for the keys' reset.
std::vector<SettingName> RowWrites(const SettingsRow& row);

// The pad's controls as the face of the pad in use names them.
const char* PadButtonLabel(PadControl control, platform::PadFace face);
// An action as the Keys page names it.
const char* KeyActionLabel(KeyAction action);
