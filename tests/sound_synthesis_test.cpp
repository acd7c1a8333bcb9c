// The effects the game makes itself, the placement of a sound from the player, the
// ring between the game and the audio side, and the mixer's voices.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <thread>
#include <vector>

#include "audio/effect_bank.h"
#include "audio/mixer.h"
#include "audio/sound_placement.h"
#include "audio/sound_queue.h"
#include "audio/synth.h"

namespace {

int32_t Peak(const std::vector<int16_t>& s) {
    int32_t peak = 0;
    for (int16_t v : s) peak = std::max(peak, std::abs(static_cast<int32_t>(v)));
    return peak;
}

// Every effect: a length a player hears as one event, loud enough to hear, never
// touching full scale, ending in silence, and the same bytes every time it is made.
TEST(SoundSynthesis, EveryEffectIsShortAudibleUnclippedAndRepeatable) {
    for (int i = 0; i < kSoundEffectCount; ++i) {
        const auto effect = static_cast<SoundEffect>(i);
        SCOPED_TRACE(SoundEffectName(effect));
        const std::vector<float> f = SynthesizeFloat(EffectSpec(effect));
        const double seconds = static_cast<double>(f.size()) / kSynthRate;
        EXPECT_GE(seconds, 0.03);
        EXPECT_LE(seconds, 1.5);
        for (float v : f) {
            ASSERT_TRUE(std::isfinite(v));
            ASSERT_LE(std::fabs(v), 0.9f);
        }
        const std::vector<int16_t> s = Synthesize(EffectSpec(effect));
        EXPECT_EQ(s, Synthesize(EffectSpec(effect)));
        EXPECT_GT(Peak(s), 3000) << "too quiet to hear";
        EXPECT_LT(Peak(s), 32767) << "clipped";
        EXPECT_LT(std::abs(static_cast<int32_t>(s.back())), 200) << "ends with a click";
    }
}

TEST(SoundSynthesis, EachWeaponSoundsDifferent) {
    std::set<std::vector<int16_t>> shots;
    for (int32_t w = 0; w < 8; ++w) shots.insert(Synthesize(EffectSpec(ShotOfWeapon(w))));
    EXPECT_EQ(shots.size(), 8u);
    EXPECT_EQ(ShotOfWeapon(-1), SoundEffect::Shot0);
    EXPECT_EQ(ShotOfWeapon(8), SoundEffect::Shot0);
}

// Descriptions with numbers no effect uses still give finite, bounded, short sounds.
TEST(SoundSynthesis, OddDescriptionsStayFiniteAndBounded) {
    const double inf = INFINITY;
    const double nan = NAN;
    const SynthSpec cases[] = {
        {Wave::Square, nan, inf, nan, nan, 0.01, 0.01, 0, 1, 0, 5.0},
        {Wave::Saw, -5, 1e9, 2, -1, 1e9, 1e9, 0.1, 1e9, 7, 0.9},
        {Wave::Noise, 1e-9, 0, 0.5, 0, 0, 0, 0, 1, 0, nan},
        {Wave::Sine, 440, 440, 0.5, 0, 0, 0, 0, 1, 0, 0.5},  // no length at all
    };
    for (const SynthSpec& spec : cases) {
        const std::vector<float> f = SynthesizeFloat(spec);
        EXPECT_LE(f.size(), static_cast<size_t>(6 * kSynthRate + 1));
        for (float v : f) {
            ASSERT_TRUE(std::isfinite(v));
            ASSERT_LE(std::fabs(v), 0.9f);
        }
    }
}

// The screen turns with the player: heading 0 looks up (y falls), 90 looks along +x.
TEST(SoundPlacement, SideAndLoudnessFollowTheScreen) {
    struct Case {
        const char* name;
        int32_t dx, dy, heading;
        bool heard;
        int pan_sign;  // -1 left, 0 middle, 1 right
    };
    const Case cases[] = {
        {"on the player", 0, 0, 0, true, 0},
        {"right of a player looking up", 200, 0, 0, true, 1},
        {"left of a player looking up", -200, 0, 0, true, -1},
        {"straight ahead", 0, -300, 0, true, 0},
        {"east of a player looking down is on the left", 200, 0, 180, true, -1},
        {"north of a player looking east is on the left", 0, -200, 90, true, -1},
        {"south of a player looking east is on the right", 0, 200, 90, true, 1},
        {"behind, just off the screen", 0, 400, 0, true, 0},
        {"two screens to the right", 1300, 0, 0, false, 0},
        {"far ahead", 0, -1000, 0, false, 0},
        {"far along the turned view", 700, 700, 45, false, 0},
        {"at the edge of the 32-bit world", INT32_MAX, INT32_MIN, 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SoundPlacement p;
        ASSERT_EQ(PlaceSound(c.dx, c.dy, c.heading, &p), c.heard);
        if (!c.heard) continue;
        EXPECT_GT(p.gain, 0.0f);
        EXPECT_LE(p.gain, 1.0f);
        if (c.pan_sign == 0) {
            EXPECT_NEAR(p.pan, 0.0f, 0.01f);
        } else {
            EXPECT_GT(p.pan * static_cast<float>(c.pan_sign), 0.3f);
        }
    }
    SoundPlacement near, far;
    ASSERT_TRUE(PlaceSound(50, 0, 0, &near));
    ASSERT_TRUE(PlaceSound(500, 0, 0, &far));
    EXPECT_GT(near.gain, far.gain * 2.0f);
    EXPECT_FLOAT_EQ(PlaceSound(0, 0, 0, &near) ? near.gain : 0.0f, 1.0f);
}

TEST(SoundQueue, KeepsOrderAndDropsWhenFull) {
    SoundQueue q;
    for (uint32_t i = 0; i < SoundQueue::kCapacity + 5; ++i) {
        EXPECT_EQ(q.Push({SoundEffect::Door, static_cast<float>(i), 0.0f}), i < SoundQueue::kCapacity);
    }
    EXPECT_EQ(q.Dropped(), 5u);
    SoundEvent e;
    for (uint32_t i = 0; i < SoundQueue::kCapacity; ++i) {
        ASSERT_TRUE(q.Pop(&e));
        EXPECT_EQ(e.gain, static_cast<float>(i));
    }
    EXPECT_FALSE(q.Pop(&e));
    EXPECT_TRUE(q.Push({}));
}

// One thread posting, another taking, neither waiting: every event arrives once, in
// order, unless the ring was full when it was posted.
TEST(SoundQueue, OneProducerOneConsumerOnTwoThreads) {
    SoundQueue q;
    constexpr int kEvents = 200000;
    std::vector<int> got;
    std::thread consumer([&] {
        SoundEvent e;
        while (got.empty() || got.back() != kEvents - 1) {
            if (q.Pop(&e)) got.push_back(static_cast<int>(e.gain));
        }
    });
    size_t accepted = 0;
    for (int i = 0; i < kEvents; ++i) {
        // The last one is retried until it fits, so that the consumer sees the end.
        bool in = q.Push({SoundEffect::Impact, static_cast<float>(i), 0.0f});
        while (!in && i == kEvents - 1) in = q.Push({SoundEffect::Impact, static_cast<float>(i), 0.0f});
        if (in) ++accepted;
    }
    consumer.join();
    EXPECT_TRUE(std::is_sorted(got.begin(), got.end()));
    EXPECT_EQ(std::adjacent_find(got.begin(), got.end()), got.end());
    EXPECT_EQ(got.size(), accepted);
}

std::vector<int16_t> Constant(int16_t value, size_t length) { return std::vector<int16_t>(length, value); }

TEST(SoundMixer, PansScalesAndEndsVoices) {
    const std::vector<int16_t> tone = Constant(10000, 100);
    struct Case {
        const char* name;
        float gain, pan;
        int32_t volume;
        int32_t left_min, left_max, right_min, right_max;
    };
    const Case cases[] = {
        {"middle", 1.0f, 0.0f, 100, 7000, 7200, 7000, 7200},
        {"hard left", 1.0f, -1.0f, 100, 9990, 10000, 0, 0},
        {"hard right, half volume", 1.0f, 1.0f, 50, 0, 0, 4990, 5000},
        {"quiet", 0.1f, 1.0f, 100, 0, 0, 990, 1000},
        {"volume 0", 1.0f, 0.0f, 0, 0, 0, 0, 0},
        {"a gain beyond one is one", 5.0f, -1.0f, 100, 9990, 10000, 0, 0},
        {"no number at all", NAN, NAN, 100, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mixer m;
        m.Start(&tone, c.gain, c.pan);
        std::vector<int16_t> out(2 * 150, 123);
        m.Mix(out.data(), 150, c.volume);
        EXPECT_GE(out[0], c.left_min);
        EXPECT_LE(out[0], c.left_max);
        EXPECT_GE(out[1], c.right_min);
        EXPECT_LE(out[1], c.right_max);
        // After its 100 samples the voice is done and the stream is silent.
        EXPECT_EQ(out[2 * 100], 0);
        EXPECT_EQ(out[2 * 149 + 1], 0);
        EXPECT_EQ(m.Playing(), 0);
    }
}

TEST(SoundMixer, LoudSoundsTogetherSaturateInsteadOfWrapping) {
    const std::vector<int16_t> tone = Constant(30000, 10);
    Mixer m;
    for (int i = 0; i < 4; ++i) m.Start(&tone, 1.0f, -1.0f);
    int16_t out[2 * 10];
    m.Mix(out, 10, 100);
    EXPECT_EQ(out[0], 32767);
}

// With every voice busy, a new sound takes the quietest voice, the oldest of equally
// quiet ones; the loud ones play on.
TEST(SoundMixer, AFullMixerDropsTheOldestQuietestVoice) {
    const std::vector<int16_t> loud = Constant(1000, 1000);
    const std::vector<int16_t> marked = Constant(1, 1000);
    Mixer m;
    for (int i = 0; i < kVoiceCount - 2; ++i) m.Start(&loud, 1.0f, -1.0f);
    m.Start(&marked, 0.2f, -1.0f);  // the older of the two quiet ones
    m.Start(&loud, 0.2f, -1.0f);
    EXPECT_EQ(m.Playing(), kVoiceCount);
    m.Start(&loud, 1.0f, -1.0f);
    EXPECT_EQ(m.Playing(), kVoiceCount);
    int16_t out[2];
    m.Mix(out, 1, 100);
    // 15 loud voices and one at 0.2; the marked one is gone.
    EXPECT_NEAR(out[0], 15 * 1000 + 200, 2);
}

}  // namespace
