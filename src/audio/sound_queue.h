// The sounds the game asks for, on their way from the game's threads to the audio
// side: a fixed ring that neither side ever waits on. The game posts only from the
// main thread (the tick, or a message handled), the single producer; the audio
// callback is the single consumer. A full ring drops the new sound.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "audio/sound_effect.h"

struct SoundEvent {
    SoundEffect effect = SoundEffect::MenuButton;
    float gain = 1.0f;
    float pan = 0.0f;
};

class SoundQueue {
public:
    static constexpr uint32_t kCapacity = 64;  // a power of two

    bool Push(const SoundEvent& event);
    bool Pop(SoundEvent* out);
    void Clear();  // only with neither side running
    uint32_t Dropped() const { return dropped_.load(std::memory_order_relaxed); }

private:
    std::array<SoundEvent, kCapacity> ring_{};
    std::atomic<uint32_t> head_{0};  // next to write, advanced by the producer
    std::atomic<uint32_t> tail_{0};  // next to read, advanced by the consumer
    std::atomic<uint32_t> dropped_{0};
};
