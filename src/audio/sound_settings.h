// What the player sets about sound; the settings file's [audio] section fills it
// before the game starts, and these are the values without one.
#pragma once

#include <cstdint>

struct SoundSettings {
    int32_t volume = 80;     // 0..100; 0 mutes and opens no audio device
    int32_t effects = 1;     // 0: no sound effects (nothing else plays: no device either)
    uint32_t mute_key = 'M'; // a virtual-key code; toggles muting at any time
};

SoundSettings& CurrentSoundSettings();
