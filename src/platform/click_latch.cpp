#include "platform/click_latch.h"

bool ClickLatch::LetThrough(const platform::Message& message, uint32_t ticks_started) {
    if (message.kind == platform::MsgLButtonDown) {
        // Pressed again before a tick: the button stays down for the game, so the kept
        // release is dropped and this press's own release waits for the tick instead.
        release_kept_ = false;
        down_ = true;
        pressed_at_ = ticks_started;
        return true;
    }
    if (message.kind != platform::MsgLButtonUp) return true;
    if (down_ && ticks_started == pressed_at_) {
        release_kept_ = true;
        release_ = message;
        return false;
    }
    down_ = false;
    return true;
}

bool ClickLatch::TakeDueRelease(uint32_t ticks_started, platform::Message* out) {
    if (!release_kept_ || ticks_started == pressed_at_) return false;
    release_kept_ = false;
    down_ = false;
    *out = release_;
    return true;
}
