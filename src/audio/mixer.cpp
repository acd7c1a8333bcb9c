/*
 * Plays sounds on a fixed set of voices: Start places a sample buffer in a voice, and Mix moves
 * each busy voice on by one sample per frame until its buffer ends. A null samples pointer is the
 * sole mark of a free voice, and every method relies on it. Gains are fixed point, so mixing uses
 * integers only.
 */
#include "audio/mixer.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kUnity = 4096.0f;

int32_t Loudness(int32_t left, int32_t right) { return std::max(left, right); }

}  // namespace

void Mixer::Start(const std::vector<int16_t>* samples, float gain, float pan) {
    // An empty buffer must not get a voice: Mix reads a sample before it checks for the end.
    if (samples == nullptr || samples->empty()) return;
    // Finiteness is tested first because clamp lets NaN through.
    gain = std::isfinite(gain) ? std::clamp(gain, 0.0f, 1.0f) : 0.0f;
    pan = std::isfinite(pan) ? std::clamp(pan, -1.0f, 1.0f) : 0.0f;
    // Equal-power pan: the middle is as loud as either side.
    const float angle = (pan + 1.0f) * 0.78539816f;
    Voice voice;
    voice.samples = samples;
    // Gain 1 at pan 0 gives 4096 * 0.7071, rounded to 2896, on both sides.
    voice.left = static_cast<int32_t>(std::lround(gain * std::cos(angle) * kUnity));
    voice.right = static_cast<int32_t>(std::lround(gain * std::sin(angle) * kUnity));
    voice.started = next_start_++;
    Voice* target = nullptr;
    for (Voice& v : voices_) {
        if (v.samples == nullptr) {
            target = &v;
            break;
        }
        if (target == nullptr) {
            target = &v;
            continue;
        }
        const int32_t a = Loudness(v.left, v.right);
        const int32_t b = Loudness(target->left, target->right);
        if (a < b || (a == b && v.started < target->started)) target = &v;
    }
    *target = voice;
}

void Mixer::Mix(int16_t* stereo, int32_t frames, int32_t volume) {
    const int32_t master = std::clamp(volume, 0, 100);
    for (int32_t f = 0; f < frames; ++f) {
        // 64 bits are needed: 16 voices at full scale and gain reach 16 * 32768 * 4096 = 2^31,
        // even before the volume is applied.
        int64_t left = 0, right = 0;
        for (Voice& v : voices_) {
            if (v.samples == nullptr) continue;
            const int32_t s = (*v.samples)[v.position];
            left += static_cast<int64_t>(s) * v.left;
            right += static_cast<int64_t>(s) * v.right;
            if (++v.position >= v.samples->size()) v.samples = nullptr;
        }
        left = left * master / (4096 * 100);
        right = right * master / (4096 * 100);
        stereo[2 * f] = static_cast<int16_t>(std::clamp<int64_t>(left, -32768, 32767));
        stereo[2 * f + 1] = static_cast<int16_t>(std::clamp<int64_t>(right, -32768, 32767));
    }
}

int32_t Mixer::Playing() const {
    return static_cast<int32_t>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.samples != nullptr; }));
}

void Mixer::StopAll() {
    for (Voice& v : voices_) v.samples = nullptr;
}
