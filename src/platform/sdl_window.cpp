// The game's window: full screen on the whole display (the frame letterboxed on it),
// or a window centred on the desktop at the largest 4:3 size that fits; Alt+Enter
// switches. The player may move and resize the window; only a change of the desktop
// (its size, its panels, another display) fits it again.
#include <SDL.h>

#include <algorithm>

#include "platform/sdl_backend.h"
#include "platform/settings.h"

namespace {

struct WindowState {
    SDL_Window* window = nullptr;
    bool full_screen = true;
    // The desktop the window was last fitted to: the usable area of its display.
    SDL_Rect desktop{0, 0, 0, 0};
    // The borders it was fitted with. A window manager frames a new window a moment
    // after it is shown: until the borders are known the window is fitted again.
    int border_w = 0;
    int border_h = 0;
    bool borders_known = false;
    // The window's size as the settings asked it when it was last fitted.
    int32_t scale = 0;
    bool integer_scaling = false;
};

WindowState state;

// The player may make the window this small; the frame shrinks with it.
constexpr int kSmallestWindowWidth = 160;
constexpr int kSmallestWindowHeight = 120;

int DisplayOf(SDL_Window* window) { return std::max(SDL_GetWindowDisplayIndex(window), 0); }

// The usable area of the window's display (without panels), or the whole display.
SDL_Rect Desktop(SDL_Window* window) {
    const int display = DisplayOf(window);
    SDL_Rect usable{0, 0, 640, 480};
    if (SDL_GetDisplayUsableBounds(display, &usable) != 0) SDL_GetDisplayBounds(display, &usable);
    return usable;
}

bool SameRect(const SDL_Rect& a, const SDL_Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

// Full screen: the whole display, the frame letterboxed on it.
void CoverDisplay(SDL_Window* window) {
    // Cover the display first: without a window manager nobody else resizes the
    // window, while SDL would take it for display-sized and draw for that size.
    SDL_Rect display;
    if (SDL_GetDisplayBounds(DisplayOf(window), &display) == 0) {
        SDL_SetWindowPosition(window, display.x, display.y);
        SDL_SetWindowSize(window, display.w, display.h);
    }
    SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    state.desktop = Desktop(window);
}

// The largest 4:3 window (or whole multiple of the frame, by the settings) that fits
// the desktop with the window manager's borders, centred on it.
void FitToDesktop(SDL_Window* window) {
    const SDL_Rect usable = Desktop(window);
    // Unknown borders (none yet, or no window manager) count as none.
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0) top = left = bottom = right = 0;
    state.scale = CurrentSettings().scale;
    state.integer_scaling = CurrentSettings().integer_scaling;
    const WindowSize size = FitWindow(usable.w, usable.h, left + right, top + bottom, state.scale, state.integer_scaling);
    const int x = usable.x + std::max(0, (usable.w - size.w - left - right) / 2) + left;
    const int y = usable.y + std::max(0, (usable.h - size.h - top - bottom) / 2) + top;
    SDL_SetWindowSize(window, size.w, size.h);
    SDL_SetWindowPosition(window, x, y);
    state.desktop = usable;
    state.border_w = left + right;
    state.border_h = top + bottom;
    state.borders_known = state.border_w + state.border_h > 0;
}

void EnterWindow(SDL_Window* window) {
    SDL_SetWindowFullscreen(window, 0);
    FitToDesktop(window);
}

// Whether the window manager has framed the window since it was fitted.
bool BordersArrived(SDL_Window* window) {
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0) return false;
    return left + right != state.border_w || top + bottom != state.border_h;
}

}  // namespace

namespace sdl {

SDL_Window* GameWindow() { return state.window; }

bool MakeGameWindow(const char* title, bool full_screen) {
    // Made as a plain window over the whole display, then put into its mode the way
    // Alt+Enter does, which works with and without a window manager.
    SDL_Rect start{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 480};
    // The display the player chose ([video] display), the first when there is no such one.
    const int wanted = CurrentSettings().display;
    SDL_GetDisplayBounds(wanted < SDL_GetNumVideoDisplays() ? wanted : 0, &start);
    state.window = SDL_CreateWindow(title, start.x, start.y, start.w, start.h, SDL_WINDOW_RESIZABLE);
    if (state.window == nullptr) return false;
    SDL_SetWindowMinimumSize(state.window, kSmallestWindowWidth, kSmallestWindowHeight);
    state.full_screen = full_screen;
    if (full_screen)
        CoverDisplay(state.window);
    else
        EnterWindow(state.window);
    return true;
}

void ToggleFullScreen() {
    if (state.window == nullptr) return;
    state.full_screen = !state.full_screen;
    if (state.full_screen)
        CoverDisplay(state.window);
    else
        EnterWindow(state.window);
    PresentNextFrame();
    ChooseFullscreen(state.full_screen);
}

bool IsFullScreen() { return state.full_screen; }

void FollowWindowSettings() {
    if (state.window == nullptr) return;
    const Settings& wanted = CurrentSettings();
    if (wanted.fullscreen != state.full_screen) {
        state.full_screen = wanted.fullscreen;
        if (state.full_screen)
            CoverDisplay(state.window);
        else
            EnterWindow(state.window);
    } else if (!state.full_screen && (wanted.scale != state.scale || wanted.integer_scaling != state.integer_scaling)) {
        FitToDesktop(state.window);
    }
    PresentNextFrame();
}

void FollowWindowEvent(const SDL_Event& event) {
    if (state.window == nullptr) return;
    // Shown, uncovered, resized or moved: the window's contents are drawn anew.
    PresentNextFrame();
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE) return;
    const bool desktop_changed = !SameRect(Desktop(state.window), state.desktop);
    if (state.full_screen) {
        if (desktop_changed) CoverDisplay(state.window);
    } else if (desktop_changed || (!state.borders_known && BordersArrived(state.window))) {
        FitToDesktop(state.window);
    }
}

void HideGameWindow() {
    if (state.window != nullptr) SDL_HideWindow(state.window);
}

void DestroyGameWindow() {
    if (state.window != nullptr) SDL_DestroyWindow(state.window);
    state = WindowState{};
}

}  // namespace sdl
