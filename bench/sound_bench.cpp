// The audio callback's work on one device buffer (512 frames, about 23 ms of sound):
// taking the events of the game and mixing every voice.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "audio/sound_player.h"
#include "audio/sound_queue.h"

namespace {

constexpr int32_t kBufferFrames = 512;

// All 16 voices busy with the longest effects, and `events` new sounds arriving before
// each buffer (each takes the quietest voice).
void RunCallback(benchmark::State& state) {
    const auto events = static_cast<int>(state.range(0));
    SoundQueue queue;
    SoundPlayer player(queue, 80);
    std::vector<int16_t> buffer(2 * kBufferFrames);
    for (int i = 0; i < kVoiceCount; ++i) queue.Push({SoundEffect::LevelWon, 0.5f + 0.03f * static_cast<float>(i), 0.1f});
    player.Fill(buffer.data(), kBufferFrames);
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int e = 0; e < events; ++e, ++n) {
            queue.Push({static_cast<SoundEffect>(n % kSoundEffectCount), 0.3f + 0.01f * static_cast<float>(n % 50), -0.5f});
        }
        if (player.Voices().Playing() < kVoiceCount) {
            for (int i = player.Voices().Playing(); i < kVoiceCount; ++i) queue.Push({SoundEffect::PlayerDeath, 0.9f, 0.0f});
        }
        state.ResumeTiming();
        player.Fill(buffer.data(), kBufferFrames);
        benchmark::DoNotOptimize(buffer.data());
    }
}
BENCHMARK(RunCallback)->Name("BM_AudioCallbackBuffer")->Arg(0)->Arg(8)->Arg(64)->Unit(benchmark::kMicrosecond);

}  // namespace
