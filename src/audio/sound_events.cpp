#include "audio/sound_events.h"

#include <atomic>

#include "audio/sound_placement.h"
#include "base/wrapping.h"
#include "world/world.h"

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

void PostSoundAt(SoundEffect effect, int32_t x, int32_t y) {
    if (!SoundListening()) return;
    // With no player in the table (a level without one) the sound is heard from the
    // world's origin.
    int32_t px = 0, py = 0, heading = 0;
    if (PlayerIndex >= 0 && PlayerIndex < kActorCapacity) {
        const Actor& player = Actors[PlayerIndex];
        px = player.X;
        py = player.Y;
        heading = player.Heading;
    }
    const int32_t dx = base::WrapSub(x, px);
    const int32_t dy = base::WrapSub(y, py);
    SoundPlacement placement;
    if (!PlaceSound(dx, dy, heading, &placement)) return;
    queue.Push({effect, placement.gain, placement.pan});
}
