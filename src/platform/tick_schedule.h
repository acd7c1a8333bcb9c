// When the periodic tick is due. Both backends run the tick on the thread that pumps
// the messages: before the pump hands out a message it runs every tick that is due.
// Each tick is due one period after the previous one was due (not after it ran), so
// lateness never adds up into a slower game. A pass that comes late runs the ticks it
// missed back to back; a stall longer than kLongStallMs (a suspended machine, a
// debugger) drops the missed ticks and starts the period afresh from that moment,
// rather than racing through seconds of play in a burst. The clock is the caller's,
// in milliseconds, so that tests can drive it.
#pragma once

#include <cstdint>

namespace platform {

class TickSchedule {
public:
    // Longer than this behind: the ticks missed are dropped.
    static constexpr int64_t kLongStallMs = 200;

    // The first tick is due one period after now_ms.
    void Start(uint32_t period_ms, int64_t now_ms);
    void Stop();
    bool Running() const { return period_ms_ != 0; }

    // True when a tick is due at now_ms, and counts it as run; called until it says
    // false, it gives every due tick once.
    bool TakeDueTick(int64_t now_ms);
    // Milliseconds from now_ms until the next tick is due (0 when one is due, -1 when
    // stopped): how long the loop may wait without delaying a tick.
    int64_t MsUntilDue(int64_t now_ms) const;

private:
    uint32_t period_ms_ = 0;
    int64_t due_ms_ = 0;
};

}  // namespace platform
