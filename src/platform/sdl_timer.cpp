// The tick's timer: no thread of its own. The message pump runs every due tick on the
// main thread before it hands out the next message (tick_schedule.h says when a tick
// is due, and what happens after a stall).
#include <chrono>

#include "platform/sdl_backend.h"
#include "platform/system_clock.h"
#include "platform/tick_schedule.h"

namespace {

struct Timer {
    platform::TickSchedule schedule;
    platform::TimerCallback callback = nullptr;
};

Timer timer;
uint32_t ticks_started = 0;  // wraps; the click latch compares counts only

int64_t NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

namespace sdl {

uint32_t TicksStarted() { return ticks_started; }

void RunDueTicks() {
    while (timer.callback != nullptr && timer.schedule.TakeDueTick(NowMs())) {
        ++ticks_started;
        timer.callback();
    }
}

int64_t MsUntilNextTick() { return timer.schedule.MsUntilDue(NowMs()); }

}  // namespace sdl

namespace platform {

uint32_t TickCount() { return MillisecondsSinceSystemStart(); }

uint32_t TimerStart(uint32_t period_ms, uint32_t, TimerCallback callback) {
    if (timer.schedule.Running() || callback == nullptr) return 0;
    timer.callback = callback;
    timer.schedule.Start(period_ms, NowMs());
    return 1;
}

void TimerKill(uint32_t) {
    timer.schedule.Stop();
    timer.callback = nullptr;
}

}  // namespace platform
