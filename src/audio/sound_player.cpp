#include "audio/sound_player.h"

#include <algorithm>

SoundPlayer::SoundPlayer(SoundQueue& queue, int32_t volume) : queue_(queue), volume_(std::clamp(volume, 0, 100)) {}

void SoundPlayer::SetVolume(int32_t volume) { volume_.store(std::clamp(volume, 0, 100), std::memory_order_relaxed); }

void SoundPlayer::Fill(int16_t* stereo, int32_t frames) {
    SoundEvent event;
    while (queue_.Pop(&event)) {
        const auto index = static_cast<int>(event.effect);
        if (index < 0 || index >= kSoundEffectCount) continue;
        mixer_.Start(&bank_.Samples(event.effect), event.gain, event.pan);
    }
    // Muted voices go on playing silently, so that unmuting resumes where the game is.
    mixer_.Mix(stereo, frames, Muted() ? 0 : volume_.load(std::memory_order_relaxed));
}
