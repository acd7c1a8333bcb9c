// The player's settings (zelvar.ini). Every setting is one row of the table in
// settings.cpp; the defaults are how the game has always played, so without a file
// nothing changes. Reading is lenient: whatever cannot be used gives a warning naming
// the file and line and keeps its default; the game always starts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/key_bindings.h"
#include "platform/pad_controls.h"
#include "platform/present_path.h"

struct Settings {
    // [video]
    bool fullscreen = true;
    int32_t scale = 0;  // the window as this multiple of 640 x 480; 0: the largest that fits
    bool integer_scaling = false;
    bool vsync = true;
    int32_t display = 0;
    bool smooth_motion = true;  // play frames drawn between the last two ticks
    RendererSetting renderer = RendererSetting::Auto;
    // [mouse]
    double mouse_sensitivity = 1.0;  // degrees of turn per unit of movement
    bool mouse_invert = false;
    // [game]
    bool pause_on_focus_loss = false;  // off: without a file the game plays as it always has
    // [screenshots]
    std::string screenshot_folder;  // "": the default
    // [keys]
    KeyBindings keys = DefaultKeyBindings();
    // [audio]
    int32_t audio_volume = 80;  // 0 mutes and opens no audio device
    bool audio_effects = true;
    // [pad]
    double pad_turn_speed = 180.0;
    int32_t pad_walk_dead_zone = 8000;
    int32_t pad_turn_dead_zone = 8000;
    double pad_turn_curve = 2.0;
    int32_t pad_trigger_threshold = 8000;
    bool pad_rumble = true;
    std::string pad_mappings;  // "": gamecontrollerdb.txt in the settings folder
    PadControl pad_fire = PadRightTrigger;
    PadControl pad_launch = PadLeftTrigger;
    PadControl pad_launch_too = PadRightShoulder;
    PadControl pad_pause = PadStart;
    PadControl pad_help = PadBack;
    PadControl pad_confirm = PadA;
    PadControl pad_back = PadB;
};

// The settings a text gives; file_name prefixes each warning ("FILE:LINE: ...").
Settings ParseSettings(std::string_view text, const std::string& file_name, std::vector<std::string>* warnings);

// The default file: zelvar.ini in the configuration folder.
std::string DefaultSettingsPath();

// Reads the file (a missing one is no settings; a warning when the player named it,
// named) and makes it the current settings; warnings go to the terminal now and to the
// log with LogSettingsWarnings.
void LoadSettings(const std::string& path, bool named = false);
// The settings in use (the defaults until LoadSettings).
const Settings& CurrentSettings();
// The warnings of LoadSettings into the event log, once it is open.
void LogSettingsWarnings();
// The file the settings came from, or would go to ("" before LoadSettings).
const std::string& SettingsPath();

// Keeps a change the game made (full screen or window by Alt+Enter) in the file: that
// one value is rewritten, everything else stays; a file is created only now. A failure
// is reported on the terminal and in the log; play goes on.
void RememberFullscreen(bool fullscreen);

// Back to the defaults, with no file (tests).
void ResetSettings();
