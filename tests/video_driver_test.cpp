// Which video driver the game asks SDL for, from the desktop's environment.
#include <gtest/gtest.h>

#include "platform/video_driver.h"

namespace {

// On a Wayland desktop with an X server beside it the game asks for X11 (SDL 2.26
// crashes on a compositor without an input seat); a driver the player names wins.
TEST(VideoDriver, X11FirstOnlyWhereBothDesktopsAreThere) {
    struct Case {
        const char* wayland;
        const char* x;
        const char* named;
        const char* chosen;
    };
    const Case cases[] = {
        {"wayland-0", ":0", nullptr, "x11"},
        {"wayland-0", ":0", "", "x11"},           // set but empty counts as unset
        {"wayland-0", ":0", "wayland", nullptr},  // the player's choice
        {"wayland-0", nullptr, nullptr, nullptr}, // no X server to fall back to
        {"wayland-0", "", nullptr, nullptr},
        {nullptr, ":0", nullptr, nullptr},        // plain X11: SDL's own choice
        {"", ":0", nullptr, nullptr},
        {nullptr, nullptr, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        const char* chosen = PreferredVideoDriver(c.wayland, c.x, c.named);
        EXPECT_STREQ(chosen, c.chosen) << (c.wayland ? c.wayland : "-") << " " << (c.x ? c.x : "-") << " "
                                       << (c.named ? c.named : "-");
    }
}

}  // namespace
