// The keys a pad holds, turned into the game's key and button messages: a release for
// each key let go, a press for each key taken, and the arrow keys pressed again while
// held, as a keyboard repeats them.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/pad_layout.h"
#include "platform/platform.h"

constexpr uint32_t kPadRepeatDelayMs = 400;
constexpr uint32_t kPadRepeatIntervalMs = 100;

class PadKeys {
public:
    // Appends the messages that take the game from the keys held so far to `wanted`:
    // releases first, then presses, each in key order, then the repeats now due. The
    // fire button's messages carry `pointer`, the pointer's place.
    void Update(const PadKeySet& wanted, uint32_t now_ms, uint32_t pointer, std::vector<platform::Message>* out);
    const PadKeySet& Held() const { return held_; }

private:
    PadKeySet held_;
    uint32_t repeat_due_[256] = {};
};
