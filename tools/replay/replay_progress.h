// Where a replay stands (the script line, the ticks run) and how a failure is told.
#pragma once

#include <cstdint>
#include <string>

struct ReplayProgress {
    int32_t line = 0;
    int64_t ticks_run = 0;
    bool failed = false;

    // "line N, tick T: message" on stderr and the world as it was on stdout; the replay
    // stops.
    void Fail(const std::string& message);
};
