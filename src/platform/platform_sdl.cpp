// The SDL2 backend, for players: the message pump. SDL's events become the game's
// messages here; the window (sdl_window.cpp), the picture (sdl_display.cpp), input
// (sdl_input.cpp) and the timer (sdl_timer.cpp) are files of their own; the pump
// runs the due ticks before it hands out a message.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>

#include "platform/click_latch.h"
#include "platform/platform.h"
#include "platform/sdl_backend.h"
#include "platform/sdl_gamepad.h"
#include "platform/video_driver.h"

namespace {

struct Pump {
    platform::WindowProcedure procedure = nullptr;
    bool window_alive = false;
    bool full_screen = true;
    // Messages handed over before SDL's next event.
    std::deque<platform::Message> posted;
    // Releases of the fire button that no tick has seen pressed yet wait here.
    ClickLatch clicks;
};

Pump pump;

// SDL's drivers that show nothing anywhere: a game on them would run unseen.
bool DriverShowsNothing(const char* driver) {
    return driver == nullptr || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
}

void ReportNoDisplay(const char* detail) {
    std::fprintf(stderr,
                 "Zelvar cannot open its window: there is no display to show it on (%s). "
                 "Start it on a desktop (X11 or Wayland, with DISPLAY or WAYLAND_DISPLAY set).\n",
                 detail);
}

// Starts SDL's video, on X11 first where the desktop offers it beside Wayland.
bool StartVideo() {
    const char* preferred =
        PreferredVideoDriver(std::getenv("WAYLAND_DISPLAY"), std::getenv("DISPLAY"), std::getenv("SDL_VIDEODRIVER"));
    if (preferred != nullptr) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, preferred);
        if (SDL_Init(SDL_INIT_VIDEO) == 0) return true;
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    }
    return SDL_Init(SDL_INIT_VIDEO) == 0;
}

// Deals with one SDL event; true when it gives the game a message in *out.
bool HandleEvent(const SDL_Event& event, platform::Message* out) {
    switch (event.type) {
        case SDL_QUIT:
            *out = {platform::MsgClose, 0, 0};
            return true;
        case SDL_WINDOWEVENT:
        case SDL_DISPLAYEVENT:
            sdl::FollowWindowEvent(event);
            return sdl::FocusLossMessage(event, out);
        case SDL_RENDER_TARGETS_RESET:
            sdl::PresentNextFrame();
            return false;
        case SDL_RENDER_DEVICE_RESET:
            sdl::RenderDeviceLost();
            return false;
        default: return sdl::InputMessage(event, out);
    }
}

}  // namespace

namespace sdl {

void PostMessage(const platform::Message& message) { pump.posted.push_back(message); }

}  // namespace sdl

namespace platform {

bool RegisterWindowClass(const char*, WindowProcedure procedure) {
    if (!StartVideo()) {
        ReportNoDisplay(SDL_GetError());
        return false;
    }
    pump.procedure = procedure;
    sdl_pad::Start();
    return true;
}

void StartInWindow() { pump.full_screen = false; }

bool CreateGameWindow(const char*, const char* title) {
    if (DriverShowsNothing(SDL_GetCurrentVideoDriver())) {
        ReportNoDisplay("SDL found only a video driver that shows nothing");
        return false;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    // One unit of mouse movement stays one degree of turning at any window size.
    SDL_SetHint(SDL_HINT_MOUSE_RELATIVE_SCALING, "0");
    if (!sdl::MakeGameWindow(title, pump.full_screen)) {
        std::fprintf(stderr, "SDL_CreateWindow: %s\n", SDL_GetError());
        return false;
    }
    pump.window_alive = true;
    pump.procedure(MsgCreate, 0, 0);
    return true;
}

namespace {

bool NextMessage(platform::Message* out) {
    // The tick runs here, on the thread that handles the messages, never beside them.
    sdl::RunDueTicks();
    sdl_pad::Poll(sdl::PointerPosition(), &pump.posted);
    if (!pump.posted.empty()) {
        *out = pump.posted.front();
        pump.posted.pop_front();
        return true;
    }
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (sdl_pad::Notice(event)) continue;
        if (HandleEvent(event, out)) return true;
    }
    return false;
}

}  // namespace

bool PeekMessage(Message* out) {
    if (pump.clicks.TakeDueRelease(sdl::TicksStarted(), out)) return true;
    while (NextMessage(out))
        if (pump.clicks.LetThrough(*out, sdl::TicksStarted())) return true;
    return false;
}

int32_t DispatchMessage(const Message& message) {
    return pump.procedure != nullptr ? pump.procedure(message.kind, message.wparam, message.lparam) : 0;
}

void PostCloseMessage() { pump.posted.push_back({MsgClose, 0, 0}); }

void PostQuitMessage(int32_t exit_code) { pump.posted.push_back({MsgQuit, static_cast<uint32_t>(exit_code), 0}); }

int32_t DefaultWindowProcedure(uint32_t kind, uint32_t, uint32_t) {
    // The window disappears now; its SDL objects go with the display at shutdown.
    if (kind == MsgClose && pump.window_alive) {
        pump.window_alive = false;
        sdl::HideGameWindow();
        if (pump.procedure != nullptr) pump.procedure(MsgDestroy, 0, 0);
    }
    return 0;
}

void ShowMessageBox(const char* text, const char* caption) {
    std::fprintf(stderr, "%s: %s\n", caption, text);
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption, text, nullptr);
}

}  // namespace platform
