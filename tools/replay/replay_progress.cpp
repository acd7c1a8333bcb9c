/*
 * Tells a failure, flushing stdout first so that earlier output comes before it.
 */
#include "replay_progress.h"

#include <cstdio>

#include "world_view.h"

void ReplayProgress::Fail(const std::string& message) {
    std::fflush(stdout);
    std::fprintf(stderr, "line %d, tick %lld: %s\n", line, static_cast<long long>(ticks_run), message.c_str());
    PrintWorld(ticks_run);
    failed = true;
}
