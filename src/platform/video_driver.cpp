/*
 * An empty variable counts as unset, so x11 is returned only with both displays set and no driver
 * named.
 */
#include "platform/video_driver.h"

namespace {

bool Set(const char* value) { return value != nullptr && value[0] != '\0'; }

}  // namespace

const char* PreferredVideoDriver(const char* wayland_display, const char* x_display, const char* sdl_videodriver) {
    if (Set(sdl_videodriver) || !Set(wayland_display) || !Set(x_display)) return nullptr;
    return "x11";
}
