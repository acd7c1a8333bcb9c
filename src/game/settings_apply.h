// A change made on the settings screen, in use at once: the platform's settings, and
// whatever the row's change reaches now (the window, the sound, the motion, the
// view, the difficulty for the next level start).
#pragma once

#include "game/settings_rows.h"

// The settings as the screen has them now: the ones in use, and this run's mute.
Settings SettingsInUse();
bool MutedInUse();

void ApplySettingsChange(const SettingsRow& row, const Settings& changed, bool muted);
