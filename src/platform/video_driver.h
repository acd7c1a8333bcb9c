// Which of SDL's video drivers the game asks for. On a Wayland desktop that also runs
// an X server (XWayland) the game takes X11: SDL 2.26 crashes inside its start-up on a
// Wayland compositor that offers no input seat, and X11 shows the game as well.
#pragma once

// The driver to ask for first, or nullptr for SDL's own choice; from the values of
// WAYLAND_DISPLAY, DISPLAY and SDL_VIDEODRIVER (nullptr when unset). A driver the
// player names in SDL_VIDEODRIVER is always kept.
const char* PreferredVideoDriver(const char* wayland_display, const char* x_display, const char* sdl_videodriver);
