#include "game/sound_control.h"

namespace {

SoundControl Control;

}  // namespace

void UseSoundControl(const SoundControl& control) { Control = control; }

void FollowSoundSettingsNow() {
    if (Control.follow_settings != nullptr) Control.follow_settings();
}

bool SoundMutedNow() { return Control.muted != nullptr && Control.muted(); }

void SetSoundMutedNow(bool muted) {
    if (Control.set_muted != nullptr) Control.set_muted(muted);
}
