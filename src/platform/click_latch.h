// Short clicks: the game's tick looks at the fire button once per tick, so a press and
// its release that both reach the game between two ticks would never fire. The latch
// holds such a release back until a tick has run with the button down; the game then
// gets it as an ordinary message, in the order it was handed over, so a demo holds
// exactly what the game saw. Ticks are counted as they start: a message handed over
// once a tick has started is handled after it, as the tick holds the world meanwhile.
#pragma once

#include <cstdint>

#include "platform/platform.h"

class ClickLatch {
public:
    // A message on its way to the game: false when the latch keeps it (a release that
    // came before any tick saw its press).
    bool LetThrough(const platform::Message& message, uint32_t ticks_started);
    // The kept release once a tick has run since its press: true with it in *out.
    bool TakeDueRelease(uint32_t ticks_started, platform::Message* out);

private:
    bool down_ = false;         // the game has the button down
    uint32_t pressed_at_ = 0;   // ticks started when the game got the press
    bool release_kept_ = false;
    platform::Message release_{};
};
