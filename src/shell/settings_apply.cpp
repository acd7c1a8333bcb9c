#include "shell/settings_apply.h"

#include "audio/sound_settings.h"
#include "platform/platform.h"
#include "render/smooth_motion.h"
#include "shell/sound_output.h"

Settings SettingsInUse() { return CurrentSettings(); }
bool MutedInUse() { return SoundMuted(); }

void ApplySettingsChange(const SettingsRow& row, const Settings& changed, bool muted) {
    UseSettings(changed);
    switch (row.apply) {
        case RowApply::Display: platform::FollowSettings(); break;
        case RowApply::Sound:
            CurrentSoundSettings().volume = changed.audio_volume;
            CurrentSoundSettings().effects = changed.audio_effects ? 1 : 0;
            FollowSoundSettings();
            SetSoundMuted(muted);
            break;
        case RowApply::Motion: SmoothMotion = changed.smooth_motion; break;
        case RowApply::Record: break;
    }
}
