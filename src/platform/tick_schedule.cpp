/*
 * Keeps one due time and moves it on by whole periods; a period of 0 marks the schedule stopped.
 */
#include "platform/tick_schedule.h"

namespace platform {

void TickSchedule::Start(uint32_t period_ms, int64_t now_ms) {
    period_ms_ = period_ms;
    due_ms_ = now_ms + period_ms;
}

void TickSchedule::Stop() { period_ms_ = 0; }

bool TickSchedule::TakeDueTick(int64_t now_ms) {
    if (!Running() || now_ms < due_ms_) return false;
    // Exactly 200 ms late still catches up; from 201 the missed ticks are dropped, this one
    // included.
    if (now_ms - due_ms_ > kLongStallMs) {
        due_ms_ = now_ms + period_ms_;
        return false;
    }
    due_ms_ += period_ms_;
    return true;
}

int64_t TickSchedule::MsUntilDue(int64_t now_ms) const {
    if (!Running()) return -1;
    return now_ms >= due_ms_ ? 0 : due_ms_ - now_ms;
}

}  // namespace platform
