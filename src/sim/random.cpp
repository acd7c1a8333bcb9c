#include "sim/random.h"

#include <atomic>

namespace {
// Atomic so that a draw from either thread is always whole; the sequence itself
// is the classic linear congruential one.
std::atomic<uint32_t> RandomState{1};

constexpr uint32_t Step(uint32_t state) { return state * 214013u + 2531011u; }
}  // namespace

void SeedRandom(uint32_t seed) { RandomState.store(seed, std::memory_order_relaxed); }

int32_t NextRandom() {
    uint32_t state = RandomState.load(std::memory_order_relaxed);
    while (!RandomState.compare_exchange_weak(state, Step(state), std::memory_order_relaxed)) {
    }
    return static_cast<int32_t>((Step(state) >> 16) & 0x7FFFu);
}

uint32_t RandomGeneratorState() { return RandomState.load(std::memory_order_relaxed); }
