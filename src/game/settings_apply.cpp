#include "game/settings_apply.h"

#include "audio/sound_settings.h"
#include "config/difficulty_setting.h"
#include "config/settings_file.h"
#include "game/sound_control.h"
#include "platform/platform.h"
#include "render/smooth_motion.h"
#include "render/view_options.h"

Settings SettingsInUse() { return CurrentSettings(); }
bool MutedInUse() { return SoundMutedNow(); }

void ApplySettingsChange(const SettingsRow& row, const Settings& changed, bool muted) {
    UseSettings(changed);
    switch (row.apply) {
        case RowApply::Display: platform::FollowSettings(); break;
        case RowApply::Sound:
            CurrentSoundSettings().volume = changed.audio_volume;
            CurrentSoundSettings().effects = changed.audio_effects ? 1 : 0;
            FollowSoundSettingsNow();
            SetSoundMutedNow(muted);
            break;
        case RowApply::Motion: SmoothMotion = changed.smooth_motion; break;
        // The play frame's width is chosen for each frame from these.
        case RowApply::View: UseViewOptions(ViewOptionsOf(changed)); break;
        // As the settings file's choice: the menu names it at once, a level takes it when it starts.
        case RowApply::Difficulty: ChooseDifficultyFromSettings(changed.difficulty); break;
        case RowApply::Record: break;
    }
}
