/*
 * Holds the one settings record in use and passes changes on: a whole new record also refreshes
 * the pad code's copy, while a full-screen switch changes one field and is reported to the keeper,
 * if one is set.
 */
#include "platform/settings.h"

#include "platform/pad_settings.h"

namespace {

struct InUse {
    Settings settings;
    void (*fullscreen_keeper)(bool) = nullptr;
};

InUse in_use;

// The pad code reads a record of its own.
void ApplyPadSettings(const Settings& s) {
    PadSettings& pad = ActivePadSettings();
    pad.turn_speed = s.pad_turn_speed;
    pad.walk_dead_zone = s.pad_walk_dead_zone;
    pad.turn_dead_zone = s.pad_turn_dead_zone;
    pad.turn_curve = s.pad_turn_curve;
    pad.trigger_threshold = s.pad_trigger_threshold;
    pad.rumble = s.pad_rumble;
    pad.mappings = s.pad_mappings;
    pad.bindings = {s.pad_fire, s.pad_launch, s.pad_launch_too, s.pad_pause, s.pad_help, s.pad_confirm, s.pad_back};
}

}  // namespace

const Settings& CurrentSettings() { return in_use.settings; }

void UseSettings(const Settings& settings) {
    in_use.settings = settings;
    ApplyPadSettings(settings);
}

void ChooseFullscreen(bool fullscreen) {
    in_use.settings.fullscreen = fullscreen;
    // Called after the record is updated, so a keeper that reads CurrentSettings sees the new
    // choice.
    if (in_use.fullscreen_keeper != nullptr) in_use.fullscreen_keeper(fullscreen);
}

void SetFullscreenKeeper(void (*keeper)(bool)) { in_use.fullscreen_keeper = keeper; }
