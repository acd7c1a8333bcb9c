// Every effect's description and the samples made from them once at start-up.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "audio/sound_effect.h"
#include "audio/synth.h"

const SynthSpec& EffectSpec(SoundEffect effect);

class EffectBank {
public:
    EffectBank();  // synthesises every effect
    const std::vector<int16_t>& Samples(SoundEffect effect) const { return samples_[static_cast<std::size_t>(effect)]; }

private:
    std::array<std::vector<int16_t>, kSoundEffectCount> samples_;
};
