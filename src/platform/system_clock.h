// The millisecond count since the system started, sleep included, wrapping after
// about 49.7 days: the clock the menu backdrop's seed is taken from.
#pragma once

#include <cstdint>

uint32_t MillisecondsSinceSystemStart();
