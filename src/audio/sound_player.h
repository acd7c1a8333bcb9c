// The audio side: takes the game's sound events and mixes them into the device's
// buffers. Fill runs on the audio device's thread and never waits on the game.
#pragma once

#include <atomic>
#include <cstdint>

#include "audio/effect_bank.h"
#include "audio/mixer.h"
#include "audio/sound_queue.h"

constexpr int32_t kSoundOutputRate = kSynthRate;  // stereo frames per second

class SoundPlayer {
public:
    SoundPlayer(SoundQueue& queue, int32_t volume);
    // Writes `frames` stereo frames of 16-bit samples.
    void Fill(int16_t* stereo, int32_t frames);
    void SetMuted(bool muted) { muted_.store(muted, std::memory_order_relaxed); }
    bool Muted() const { return muted_.load(std::memory_order_relaxed); }
    // 0..100, from the next buffer on.
    void SetVolume(int32_t volume);
    const Mixer& Voices() const { return mixer_; }

private:
    SoundQueue& queue_;
    std::atomic<int32_t> volume_;
    std::atomic<bool> muted_{false};
    EffectBank bank_;
    Mixer mixer_;
};
