/*
 * Builds a sound sample by sample: SynthesizeFloat clamps the description, then drives an
 * oscillator phase with a sliding pitch, mixes in noise and scales the result by envelope and
 * volume. Synthesize only rounds those floats to 16 bits. The noise generator is created anew in
 * each call, so no state passes from one sound to the next.
 */
#include "audio/synth.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kMaxVolume = 0.9;

// A fixed generator for noise, independent of the game's random sequence.
struct NoiseSource {
    uint32_t state = 0x2545F491u;
    double Next() {
        // These shifts never turn a nonzero state into 0, but would keep a 0 state at 0 forever,
        // so the seed must not be 0.
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<double>(state) / 2147483648.0 - 1.0;
    }
};

double Envelope(const SynthSpec& s, double t) {
    if (t < s.attack_s) return s.attack_s > 0.0 ? t / s.attack_s : 1.0;
    t -= s.attack_s;
    if (t < s.sustain_s) return 1.0;
    t -= s.sustain_s;
    if (s.decay_s <= 0.0 || t >= s.decay_s) return 0.0;
    // Halfway through the decay left is 0.5, so the level is 0.25.
    const double left = 1.0 - t / s.decay_s;
    return left * left;  // a squared fall sounds natural and ends softly
}

double Finite(double v, double fallback) { return std::isfinite(v) ? v : fallback; }

}  // namespace

std::vector<float> SynthesizeFloat(const SynthSpec& spec) {
    SynthSpec s = spec;
    // A description with odd numbers still makes a short, quiet, finite sound.
    s.attack_s = std::clamp(Finite(s.attack_s, 0.0), 0.0, 2.0);
    s.sustain_s = std::clamp(Finite(s.sustain_s, 0.0), 0.0, 2.0);
    s.decay_s = std::clamp(Finite(s.decay_s, 0.0), 0.0, 2.0);
    s.start_hz = std::clamp(Finite(s.start_hz, 440.0), 20.0, 10000.0);
    // Falls back to start_hz, which must already be clamped by then.
    s.end_hz = std::clamp(Finite(s.end_hz, s.start_hz), 20.0, 10000.0);
    s.duty = std::clamp(Finite(s.duty, 0.5), 0.05, 0.95);
    s.jump_ratio = std::clamp(Finite(s.jump_ratio, 1.0), 0.25, 4.0);
    s.noise_mix = std::clamp(Finite(s.noise_mix, 0.0), 0.0, 1.0);
    s.volume = std::clamp(Finite(s.volume, 0.0), 0.0, kMaxVolume);

    const double length_s = s.attack_s + s.sustain_s + s.decay_s;
    const auto count = static_cast<size_t>(length_s * kSynthRate);
    std::vector<float> out(count);
    NoiseSource noise;
    double phase = 0.0;  // 0..1 within the current period
    double held_noise = noise.Next();
    // Dividing by count - 1 puts the last sample at end_hz, before any jump; with one sample or
    // none there is no slide and no division by zero.
    const double slide = count > 1 ? std::log(s.end_hz / s.start_hz) / static_cast<double>(count - 1) : 0.0;
    for (size_t n = 0; n < count; ++n) {
        const double t = static_cast<double>(n) / kSynthRate;
        double hz = s.start_hz * std::exp(slide * static_cast<double>(n));
        if (s.jump_at_s > 0.0 && t >= s.jump_at_s) hz *= s.jump_ratio;
        phase += hz / kSynthRate;
        const bool wrapped = phase >= 1.0;
        // floor, not a subtraction of 1: at 10000 Hz with a jump ratio of 4 one step is 40000 /
        // 22050 = 1.81 periods.
        phase -= std::floor(phase);
        // Noise is held for one period: its pitch sets how bright the hiss is.
        if (wrapped) held_noise = noise.Next();
        double v = 0.0;
        switch (s.wave) {
            case Wave::Square: v = phase < s.duty ? 0.6 : -0.6; break;
            case Wave::Saw: v = 1.0 - 2.0 * phase; break;
            case Wave::Sine: v = std::sin(2.0 * kPi * phase); break;
            case Wave::Noise: v = held_noise; break;
        }
        if (s.noise_mix > 0.0 && s.wave != Wave::Noise) v = v * (1.0 - s.noise_mix) + noise.Next() * s.noise_mix;
        out[n] = static_cast<float>(std::clamp(v * Envelope(s, t) * s.volume, -kMaxVolume, kMaxVolume));
    }
    return out;
}

std::vector<int16_t> Synthesize(const SynthSpec& spec) {
    const std::vector<float> f = SynthesizeFloat(spec);
    std::vector<int16_t> out(f.size());
    // The clamp to 0.9 keeps this within 16 bits: 0.9 * 32767 rounds to 29490.
    for (size_t n = 0; n < f.size(); ++n) out[n] = static_cast<int16_t>(std::lround(f[n] * 32767.0f));
    return out;
}
