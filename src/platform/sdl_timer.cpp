// The tick's timer: a thread of its own that calls the tick every period, keeping the
// period after a long stall instead of catching up in a burst.
#include <atomic>
#include <chrono>
#include <thread>

#include "platform/sdl_backend.h"
#include "platform/system_clock.h"

namespace {

std::thread timer_thread;
std::atomic<bool> timer_running{false};
std::atomic<uint32_t> ticks_started{0};

}  // namespace

namespace sdl {

uint32_t TicksStarted() { return ticks_started.load(); }

}  // namespace sdl

namespace platform {

uint32_t TickCount() { return MillisecondsSinceSystemStart(); }

uint32_t TimerStart(uint32_t period_ms, uint32_t, TimerCallback callback) {
    if (timer_running.exchange(true)) return 0;
    timer_thread = std::thread([period_ms, callback] {
        using clock = std::chrono::steady_clock;
        const auto period = std::chrono::milliseconds(period_ms);
        auto next = clock::now() + period;
        while (timer_running.load()) {
            std::this_thread::sleep_until(next);
            if (!timer_running.load()) break;
            // Counted as it starts: a message fetched from now on is handled after this
            // tick, which holds the world until it is done.
            ticks_started.fetch_add(1);
            callback();
            next += period;
            if (clock::now() > next + period * 4) next = clock::now() + period;
        }
    });
    return 1;
}

void TimerKill(uint32_t) {
    timer_running.store(false);
    if (timer_thread.joinable()) timer_thread.join();
}

}  // namespace platform
