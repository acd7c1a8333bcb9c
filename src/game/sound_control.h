// The sound device's volume and mute as the settings screen changes them, without
// knowing the device (the shell's sound output): the shell hands its own functions here
// when the game starts. Before that (a test, a tool) nothing follows and nothing is muted.
#pragma once

struct SoundControl {
    // The sound as CurrentSoundSettings() says now (the device opened when it was
    // closed and there is something to play).
    void (*follow_settings)() = nullptr;
    // This run's mute, the mute key's and the settings screen's.
    bool (*muted)() = nullptr;
    void (*set_muted)(bool muted) = nullptr;
};
void UseSoundControl(const SoundControl& control);

void FollowSoundSettingsNow();
bool SoundMutedNow();
void SetSoundMutedNow(bool muted);
