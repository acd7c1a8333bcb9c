/*
 * Hands out one process-wide mutex, built at the first call, which C++ makes thread-safe.
 */
#include "world/world_lock.h"

std::mutex& WorldMutex() {
    static std::mutex mutex;
    return mutex;
}
