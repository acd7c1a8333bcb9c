/*
 * Keeps the one settings object, built with its defaults on first use.
 */
#include "audio/sound_settings.h"

SoundSettings& CurrentSoundSettings() {
    static SoundSettings settings;
    return settings;
}
