/*
 * Compares the keys held at the last update with those wanted now and appends the differences as
 * messages, then the arrow repeats. Update has to be called even when nothing changes, since
 * repeats are sent only from there.
 */
#include "platform/pad_keys.h"

namespace {

bool Repeats(uint32_t key) { return key >= platform::KeyLeft && key <= platform::KeyDown; }

platform::Message Press(uint32_t key, bool down, uint32_t pointer) {
    if (key == kPadFire) {
        return {down ? platform::MsgLButtonDown : platform::MsgLButtonUp, down ? 1u : 0u, pointer};
    }
    return {down ? platform::MsgKeyDown : platform::MsgKeyUp, key, 0};
}

// Whether `now` has reached `due` on a clock that wraps.
bool Reached(uint32_t now, uint32_t due) { return static_cast<int32_t>(now - due) >= 0; }

}  // namespace

void PadKeys::Update(const PadKeySet& wanted, uint32_t now_ms, uint32_t pointer,
                     std::vector<platform::Message>* out) {
    for (uint32_t key = 0; key < held_.size(); ++key) {
        if (held_[key] && !wanted[key]) out->push_back(Press(key, false, pointer));
    }
    for (uint32_t key = 0; key < held_.size(); ++key) {
        if (!held_[key] && wanted[key]) {
            out->push_back(Press(key, true, pointer));
            repeat_due_[key] = now_ms + kPadRepeatDelayMs;
        }
    }
    // held_ still has the old state here, so a key pressed by this call is not repeated at once.
    // An arrow pressed at 1000 ms is due at 1400; if the update comes at 1450, the next is due at
    // 1550.
    for (uint32_t key = platform::KeyLeft; key <= platform::KeyDown; ++key) {
        if (held_[key] && wanted[key] && Repeats(key) && Reached(now_ms, repeat_due_[key])) {
            out->push_back(Press(key, true, pointer));
            // After a stall one repeat is enough; the next comes an interval later.
            repeat_due_[key] = now_ms + kPadRepeatIntervalMs;
        }
    }
    held_ = wanted;
}
