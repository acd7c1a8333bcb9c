// The tick's schedule: the period is kept from when each tick was due, a late pass
// catches up on the ticks it missed, and a long stall starts the period afresh.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/tick_schedule.h"

namespace {

using platform::TickSchedule;

// Every tick due at now_ms, as the message pump takes them.
int32_t DueTicks(TickSchedule* schedule, int64_t now_ms) {
    int32_t ticks = 0;
    while (schedule->TakeDueTick(now_ms)) ++ticks;
    return ticks;
}

struct ScheduleCase {
    const char* what;
    std::vector<std::pair<int64_t, int32_t>> passes;  // (clock at the pass, ticks it runs)
};

// The schedule starts at 1000 ms with a period of 50 ms: the first tick is due at 1050.
const ScheduleCase kCases[] = {
    {"on time", {{1049, 0}, {1050, 1}, {1099, 0}, {1100, 1}, {1100, 0}}},
    {"a late tick keeps the period from when it was due", {{1070, 1}, {1099, 0}, {1100, 1}}},
    {"a short stall runs the missed ticks back to back", {{1200, 4}, {1249, 0}, {1250, 1}}},
    {"a stall of just the limit still catches up", {{1250, 5}, {1300, 1}}},
    {"a long stall restarts the period from then", {{1251, 0}, {1300, 0}, {1301, 1}, {1351, 1}}},
    {"a suspended machine does not race through the hours missed", {{3601000, 0}, {3601050, 1}}},
};

TEST(TickScheduleTest, RunsEveryDueTickOnceAndRestartsAfterALongStall) {
    for (const ScheduleCase& c : kCases) {
        TickSchedule schedule;
        schedule.Start(50, 1000);
        for (const auto& [now, ticks] : c.passes) EXPECT_EQ(DueTicks(&schedule, now), ticks) << c.what << " at " << now;
    }
}

TEST(TickScheduleTest, TellsHowLongTheLoopMayWait) {
    TickSchedule schedule;
    EXPECT_EQ(schedule.MsUntilDue(0), -1);
    schedule.Start(50, 1000);
    EXPECT_EQ(schedule.MsUntilDue(1010), 40);
    EXPECT_EQ(schedule.MsUntilDue(1060), 0);
    schedule.Stop();
    EXPECT_FALSE(schedule.TakeDueTick(5000));
    EXPECT_EQ(schedule.MsUntilDue(5000), -1);
}

}  // namespace
