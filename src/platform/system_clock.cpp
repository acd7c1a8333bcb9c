/*
 * Reads the boot clock, or the monotonic clock if that fails, as milliseconds cut to 32 bits.
 */
#include "platform/system_clock.h"

#include <time.h>

uint32_t MillisecondsSinceSystemStart() {
    timespec now{};
    if (clock_gettime(CLOCK_BOOTTIME, &now) != 0) clock_gettime(CLOCK_MONOTONIC, &now);
    const uint64_t ms = static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u;
    return static_cast<uint32_t>(ms);
}
