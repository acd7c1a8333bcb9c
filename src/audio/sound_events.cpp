/*
 * Turns game events into queue entries while listening is on, first placing a world sound relative
 * to the player and leaving out one that falls outside the audible box.
 */
#include "audio/sound_events.h"

#include <atomic>

#include "audio/sound_placement.h"
#include "base/wrapping.h"

namespace {
std::atomic<bool> listening{false};
SoundQueue queue;
}  // namespace

void SetSoundListening(bool on) { listening.store(on, std::memory_order_release); }

bool SoundListening() { return listening.load(std::memory_order_acquire); }

SoundQueue& GameSoundQueue() { return queue; }

void PostSound(SoundEffect effect) {
    if (!SoundListening()) return;
    queue.Push({effect, 1.0f, 0.0f});
}

void PostSoundFrom(const PlayerPose& player, SoundEffect effect, int32_t x, int32_t y) {
    if (!SoundListening()) return;
    // Wrapping subtraction, so that coordinates very far apart cause no signed overflow.
    const int32_t dx = base::WrapSub(x, player.x);
    const int32_t dy = base::WrapSub(y, player.y);
    SoundPlacement placement;
    if (!PlaceSound(dx, dy, player.heading, &placement)) return;
    queue.Push({effect, placement.gain, placement.pan});
}
