/*
 * Passes sounds between two threads without a lock, each side publishing its own counter only
 * after it has finished with the slot.
 */
#include "audio/sound_queue.h"

bool SoundQueue::Push(const SoundEvent& event) {
    const uint32_t head = head_.load(std::memory_order_relaxed);
    // Unsigned subtraction stays right when the counters wrap: head 2 minus tail 4294967294 is 4
    // waiting sounds.
    if (head - tail_.load(std::memory_order_acquire) >= kCapacity) {
        dropped_.fetch_add(1, std::memory_order_relaxed);
        return false;
    }
    ring_[head % kCapacity] = event;
    head_.store(head + 1, std::memory_order_release);
    return true;
}

bool SoundQueue::Pop(SoundEvent* out) {
    const uint32_t tail = tail_.load(std::memory_order_relaxed);
    if (tail == head_.load(std::memory_order_acquire)) return false;
    *out = ring_[tail % kCapacity];
    tail_.store(tail + 1, std::memory_order_release);
    return true;
}

void SoundQueue::Clear() {
    head_.store(0);
    tail_.store(0);
    dropped_.store(0);
}
