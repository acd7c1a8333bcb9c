// The one world mutex. The tick holds it for its whole body; the main thread holds it
// while it handles a message and while it draws a frame (not while presenting), so a
// level load never overlaps a tick.
#pragma once

#include <mutex>

std::mutex& WorldMutex();
