// Sound effects made from a short description, in the manner of classic effect
// generators: one oscillator (square, saw, sine or noise) with a pitch slide, an
// optional pitch jump, and an attack / sustain / decay envelope. The same description
// always gives the same samples: noise comes from the synthesiser's own generator.
#pragma once

#include <cstdint>
#include <vector>

constexpr int32_t kSynthRate = 22050;  // samples per second, mono

enum class Wave : uint8_t { Square, Saw, Sine, Noise };

struct SynthSpec {
    Wave wave = Wave::Square;
    double start_hz = 440.0;
    double end_hz = 440.0;       // the pitch slides from start to end over the sound (exponentially)
    double duty = 0.5;           // square only: the share of each period spent high
    double attack_s = 0.005;
    double sustain_s = 0.05;
    double decay_s = 0.1;
    double jump_at_s = 0.0;      // > 0: the pitch is multiplied by jump_ratio from then on
    double jump_ratio = 1.0;
    double noise_mix = 0.0;      // a share of noise added to a tonal wave (0..1)
    double volume = 0.5;         // peak loudness, 0..0.9
};

// The effect's samples as floats in -1..1 (the envelope ends in silence).
std::vector<float> SynthesizeFloat(const SynthSpec& spec);
// The same as 16-bit samples.
std::vector<int16_t> Synthesize(const SynthSpec& spec);
