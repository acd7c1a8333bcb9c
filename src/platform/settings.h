// The player's settings as a plain record: what the platform is set up with. The game
// reads them from zelvar.ini (config/settings_file.h) and hands them over; the defaults
// are how the game has always played, so without a file nothing changes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/key_bindings.h"
#include "platform/pad_controls.h"
#include "platform/present_path.h"

// [video] view_width: 640, 768, 854, or 0 for auto (the width that fills the display).
struct ViewWidthChoice {
    int32_t pixels = 640;
    bool operator==(const ViewWidthChoice&) const = default;
};

struct Settings {
    // [video]
    bool fullscreen = true;
    int32_t scale = 0;  // the window as this multiple of 640 x 480; 0: the largest that fits
    bool integer_scaling = false;
    bool vsync = true;
    int32_t display = 0;
    bool smooth_motion = true;  // play frames drawn between the last two ticks
    RendererSetting renderer = RendererSetting::Auto;
    // [video] view choices: what the play screen shows, never how the game plays.
    ViewWidthChoice view_width;
    int32_t view_ahead = 0;  // percent
    bool objective_pointer = false;
    bool compass = false;
    bool threat_marks = false;
    bool north_up = false;
    // [mouse]
    double mouse_sensitivity = 1.0;  // degrees of turn per unit of movement
    bool mouse_invert = false;
    // [game]
    bool pause_on_focus_loss = false;  // off: without a file the game plays as it always has
    // The game's own choice, kept here as the file's word ("easy", "normal", "hard");
    // the configuration checks it and hands it to the game from the next level start.
    std::string difficulty = "normal";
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

// The settings in use (the defaults until the game hands its own).
const Settings& CurrentSettings();
// The game's settings, from now on; the pad's own record follows them.
void UseSettings(const Settings& settings);

// The player switched between full screen and a window (Alt+Enter): the settings in
// use follow, and the game's keeper, if it gave one, keeps the choice in its file.
void ChooseFullscreen(bool fullscreen);
void SetFullscreenKeeper(void (*keeper)(bool fullscreen));
