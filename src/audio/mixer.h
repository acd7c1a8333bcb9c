// A fixed number of voices playing effect samples into a stereo 16-bit stream. A new
// sound with every voice busy takes the voice of the quietest sound, the oldest among
// equally quiet ones. Runs on the audio thread only: no lock, no allocation.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

constexpr int kVoiceCount = 16;

class Mixer {
public:
    // samples must outlive the sound (the effect bank keeps them).
    void Start(const std::vector<int16_t>* samples, float gain, float pan);
    // Adds every voice into `frames` stereo frames (left, right) scaled by volume
    // 0..100; the stream is written over, not added to.
    void Mix(int16_t* stereo, int32_t frames, int32_t volume);
    int32_t Playing() const;
    void StopAll();

private:
    struct Voice {
        const std::vector<int16_t>* samples = nullptr;
        std::size_t position = 0;
        int32_t left = 0;   // gains in 1/4096
        int32_t right = 0;
        uint64_t started = 0;
    };
    std::array<Voice, kVoiceCount> voices_{};
    uint64_t next_start_ = 1;
};
