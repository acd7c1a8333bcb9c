#include "shell/sound_output.h"

#include <cstdio>
#include <memory>
#include <string>

#include "audio/sound_events.h"
#include "audio/sound_player.h"
#include "audio/sound_settings.h"
#include "platform/audio_device.h"
#include "sys/event_log.h"

namespace {

std::unique_ptr<SoundPlayer> player;

void ReportSilence(const std::string& why) {
    EventLog::Writef("sound off: %s", why.c_str());
    std::fprintf(stderr, "Zelvar plays without sound: %s\n", why.c_str());
}

}  // namespace

void FillSoundBuffer(int16_t* stereo, int32_t frames) {
    if (player) {
        player->Fill(stereo, frames);
        return;
    }
    // A frame is a left and a right sample, so 256 frames mean 512 values to zero.
    for (int32_t i = 0; i < 2 * frames; ++i) stereo[i] = 0;
}

bool StartSound() {
    const SoundSettings& settings = CurrentSoundSettings();
    // Muted or without effects there is nothing to play: no device is opened.
    if (settings.volume <= 0 || settings.effects == 0) return false;
    GameSoundQueue().Clear();
    player = std::make_unique<SoundPlayer>(GameSoundQueue(), settings.volume);
    std::string why;
    if (!platform::AudioOpen(kSoundOutputRate, FillSoundBuffer, &why)) {
        player.reset();
        if (!why.empty()) ReportSilence(why);
        return false;
    }
    // Switched on only after the device has opened, so a failed start never turns listening on.
    SetSoundListening(true);
    return true;
}

void StopSound() {
    SetSoundListening(false);
    if (!player) return;
    platform::AudioClose();
    player.reset();
}

bool HandleSoundKey(uint32_t key) {
    // Without a player the key is not taken and stays free for the caller's other handling.
    if (!player || key != CurrentSoundSettings().mute_key) return false;
    player->SetMuted(!player->Muted());
    return true;
}

void FollowSoundSettings() {
    const SoundSettings& settings = CurrentSoundSettings();
    if (!player) {
        StartSound();
        return;
    }
    // Effects off: the device stays open and plays nothing, so turning them on again
    // needs no new device.
    player->SetVolume(settings.effects == 0 ? 0 : settings.volume);
}

bool SoundMuted() { return player && player->Muted(); }

void SetSoundMuted(bool muted) {
    if (player) player->SetMuted(muted);
}
