#include "audio/effect_bank.h"

namespace {

// wave, start Hz, end Hz, duty, attack, sustain, decay, jump at, jump ratio, noise, volume
const SynthSpec kSpecs[kSoundEffectCount] = {
    // Shots: from a light pistol crack (slot 0) to heavy, low rifle blasts.
    {Wave::Noise, 5200, 900, 0.5, 0.001, 0.015, 0.09, 0, 1, 0, 0.55},
    {Wave::Noise, 3600, 500, 0.5, 0.001, 0.03, 0.16, 0, 1, 0, 0.6},
    {Wave::Square, 1400, 180, 0.3, 0.001, 0.01, 0.12, 0, 1, 0.6, 0.5},
    {Wave::Noise, 2400, 260, 0.5, 0.001, 0.04, 0.25, 0, 1, 0, 0.65},
    {Wave::Saw, 900, 120, 0.5, 0.001, 0.02, 0.18, 0, 1, 0.5, 0.5},
    {Wave::Noise, 7000, 2500, 0.5, 0.001, 0.008, 0.06, 0, 1, 0, 0.5},
    {Wave::Square, 2200, 600, 0.15, 0.001, 0.01, 0.08, 0, 1, 0.3, 0.45},
    {Wave::Noise, 1500, 120, 0.5, 0.002, 0.06, 0.35, 0, 1, 0, 0.7},
    // Launch: a rising whoosh.
    {Wave::Square, 180, 700, 0.4, 0.01, 0.05, 0.15, 0, 1, 0.35, 0.45},
    // Impact: a short low thud.
    {Wave::Noise, 900, 150, 0.5, 0.001, 0.02, 0.14, 0, 1, 0, 0.6},
    // Character hit: a short falling blip.
    {Wave::Square, 520, 260, 0.5, 0.002, 0.03, 0.08, 0, 1, 0.2, 0.45},
    // Character death: a long falling groan.
    {Wave::Saw, 420, 60, 0.5, 0.005, 0.12, 0.4, 0, 1, 0.25, 0.5},
    // Player hit: lower and harsher than a character's.
    {Wave::Square, 300, 140, 0.25, 0.002, 0.05, 0.12, 0, 1, 0.3, 0.55},
    // Player death: a slow fall with a drop an octave down.
    {Wave::Square, 440, 110, 0.5, 0.005, 0.3, 0.6, 0.35, 0.5, 0.1, 0.55},
    // Door: a grinding slide.
    {Wave::Saw, 110, 70, 0.5, 0.04, 0.25, 0.2, 0, 1, 0.45, 0.45},
    // Message: two bright rising notes.
    {Wave::Sine, 660, 660, 0.5, 0.005, 0.08, 0.1, 0.09, 1.5, 0, 0.45},
    // Picture shown: a soft low chime.
    {Wave::Sine, 392, 392, 0.5, 0.01, 0.12, 0.3, 0.12, 1.25, 0, 0.45},
    // Level won: a rising fanfare.
    {Wave::Square, 523, 1046, 0.5, 0.01, 0.5, 0.4, 0.3, 1.5, 0, 0.4},
    // Menu button: a click.
    {Wave::Square, 1200, 900, 0.5, 0.001, 0.01, 0.03, 0, 1, 0, 0.35},
    // Exit question: two falling notes.
    {Wave::Sine, 700, 700, 0.5, 0.005, 0.08, 0.12, 0.1, 0.75, 0, 0.45},
};

const char* const kNames[kSoundEffectCount] = {
    "shot 0", "shot 1", "shot 2", "shot 3", "shot 4", "shot 5", "shot 6", "shot 7",
    "launch", "impact", "character hit", "character death", "player hit", "player death",
    "door", "message", "picture", "level won", "menu button", "exit question",
};

}  // namespace

const SynthSpec& EffectSpec(SoundEffect effect) { return kSpecs[static_cast<std::size_t>(effect)]; }

const char* SoundEffectName(SoundEffect effect) {
    const auto i = static_cast<std::size_t>(effect);
    return i < static_cast<std::size_t>(kSoundEffectCount) ? kNames[i] : "unknown";
}

EffectBank::EffectBank() {
    for (int i = 0; i < kSoundEffectCount; ++i) samples_[static_cast<std::size_t>(i)] = Synthesize(kSpecs[i]);
}
