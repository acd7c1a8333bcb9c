// The tick count runs from the system's start, as the kernel's uptime does.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/system_clock.h"

TEST(SystemClock, CountsFromTheSystemStart) {
    double uptime_s = 0;
    std::ifstream("/proc/uptime") >> uptime_s;
    if (uptime_s <= 0) GTEST_SKIP() << "no /proc/uptime";
    const auto expected = static_cast<uint32_t>(static_cast<uint64_t>(uptime_s * 1000.0));
    const uint32_t got = MillisecondsSinceSystemStart();
    // Both wrap at 2^32 ms; compare through the difference.
    EXPECT_LT(static_cast<uint32_t>(got - expected + 2000u), 4000u) << got << " vs uptime " << expected;
}
