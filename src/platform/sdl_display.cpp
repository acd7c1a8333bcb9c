// The picture: the game draws each frame in RGB565 into memory of its own; a frame
// that differs from the one on the screen, or any frame after the window's contents
// were lost, goes to the screen by the path the presenter chose (sdl_presenter.cpp),
// letterboxed, paced to the display's refresh.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/screenshot_writer.h"
#include "platform/sdl_backend.h"
#include "platform/sdl_presenter.h"
#include "platform/settings.h"
#include "platform/platform.h"
#include "sys/event_log.h"

namespace {

struct Picture {
    bool started = false;
    int32_t width = platform::kFrameWidth;  // the frame's, as the game last told it
    uint32_t last_present_ms = 0;
    uint32_t frame_ms = 16;
    // The game draws into `drawn`; a frame equal to `shown`, the one on the screen, is
    // not presented again unless must_present says the screen no longer shows it.
    std::vector<uint8_t> drawn;
    std::vector<uint8_t> shown;
    bool must_present = true;
    bool path_logged = false;
    // ZELVAR_PRESENT_COUNT: the measuring scripts count the frames presented.
    bool count_presents = false;
    uint64_t presents = 0;
};

Picture picture;

bool WindowCanBeSeen() {
    const uint32_t flags = SDL_GetWindowFlags(sdl::GameWindow());
    return (flags & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) == 0;
}

uint32_t WaitBeforeTick(uint32_t wanted_ms) {
    const int64_t tick_in = sdl::MsUntilNextTick();
    return tick_in >= 0 && tick_in < wanted_ms ? static_cast<uint32_t>(tick_in) : wanted_ms;
}

void Present() {
    sdl_present::Present(picture.drawn.data(), picture.width * 2, sdl::IsFullScreen() && CurrentSettings().integer_scaling,
                         picture.width);
    picture.shown = picture.drawn;
    picture.must_present = false;
    ++picture.presents;
    if (picture.count_presents && picture.presents % 10 == 0)
        std::fprintf(stderr, "presented %llu\n", static_cast<unsigned long long>(picture.presents));
    if (!picture.path_logged && GameLog != nullptr) {
        // After the first frame's line, so that the start-up lines stay as they are.
        picture.path_logged = true;
        EventLog::Write(("picture through " + sdl_present::Choice().reason).c_str());
    }
}

}  // namespace

namespace sdl {

// Full screen may keep to whole multiples of the frame ([video] integer_scaling).
FrameRect FrameOnOutput(int32_t w, int32_t h) {
    return PlaceFrame(w, h, IsFullScreen() && CurrentSettings().integer_scaling, picture.width);
}

int32_t FrameWidthNow() { return picture.width; }

void TakeScreenshot() {
    if (picture.shown.empty()) return;
    SaveScreenshot(picture.shown.data(), picture.width * 2, CurrentSettings().screenshot_folder, picture.width);
}

void PresentNextFrame() {
    picture.must_present = true;
    sdl_present::RepaintAll();
}

void RenderDeviceLost() {
    // The device took its textures with it.
    sdl_present::DeviceLost();
    picture.must_present = true;
}

}  // namespace sdl

namespace platform {

bool DisplayCreate() {
    if (!sdl_present::Start(sdl::GameWindow(), CurrentSettings().renderer, CurrentSettings().vsync)) {
        std::fprintf(stderr, "Zelvar cannot show its picture: %s\n", SDL_GetError());
        return false;
    }
    picture.started = true;
    picture.count_presents = std::getenv("ZELVAR_PRESENT_COUNT") != nullptr;
    return true;
}

void FollowSettings() {
    sdl::FollowWindowSettings();
    sdl_present::SetVsync(CurrentSettings().vsync);
    sdl::ConfigureMouseTurn();
}

bool DisplaySetCooperativeLevel() {
    // Nothing to set: every present places the frame on the window as it is then, with
    // its aspect kept, so no scaling is left to SDL to keep up to date.
    return picture.started;
}

bool DisplaySetMode(int32_t width, int32_t height, int32_t bits_per_pixel) {
    if (width != 640 || height != 480 || bits_per_pixel != 16) return false;
    SDL_DisplayMode mode;
    const int index = SDL_GetWindowDisplayIndex(sdl::GameWindow());
    if (index >= 0 && SDL_GetCurrentDisplayMode(index, &mode) == 0 && mode.refresh_rate > 0) {
        picture.frame_ms = static_cast<uint32_t>(1000 / mode.refresh_rate);
    }
    return true;
}

bool SurfaceCreate() {
    picture.drawn.assign(static_cast<std::size_t>(picture.width) * 2 * platform::kFrameHeight, 0);
    picture.shown.assign(picture.drawn.size(), 0);
    picture.must_present = true;
    return picture.started;
}

bool SurfaceExists() { return !picture.drawn.empty(); }
bool SurfaceIsLost() { return false; }
void SurfaceRestore() {}

bool SurfaceLock(uint8_t** pixels, int32_t* pitch) {
    if (picture.drawn.empty()) return false;
    *pixels = picture.drawn.data();
    *pitch = picture.width * 2;
    return true;
}

void SetFrameWidth(int32_t width) {
    const int32_t w = width < kFrameWidth ? kFrameWidth : (width > kMaxFrameWidth ? kMaxFrameWidth : width);
    if (w == picture.width) return;
    picture.width = w;
    if (picture.drawn.empty()) return;
    picture.drawn.assign(static_cast<std::size_t>(w) * 2 * kFrameHeight, 0);
    picture.shown.assign(picture.drawn.size(), 0);
    picture.must_present = true;
}

int32_t FillingFrameWidth() {
    SDL_DisplayMode mode;
    const int index = sdl::GameWindow() != nullptr ? SDL_GetWindowDisplayIndex(sdl::GameWindow()) : 0;
    if (SDL_GetDesktopDisplayMode(index < 0 ? 0 : index, &mode) != 0) return kFrameWidth;
    return FillingWidthFor(mode.w, mode.h);
}

void SurfaceUnlock(uint8_t*) {
    // A hidden or minimised window shows nothing, and a present there may block until
    // it is shown again: the ticks go on, the frame waits for the window.
    if (!picture.drawn.empty() && (picture.must_present || picture.drawn != picture.shown)) {
        if (WindowCanBeSeen())
            Present();
        else
            picture.must_present = true;
    }
    // Where the driver does not wait for the refresh, or nothing was presented, wait
    // here: the loop never needs more frames than the display shows. Each wait ends a
    // refresh after the last one was due, so that the loop keeps the display's rate
    // instead of falling behind it by every wait's lateness; after a stall it counts
    // afresh instead of catching up.
    // No wait outlasts the next tick, which the loop runs.
    const uint32_t now = SDL_GetTicks();
    const uint32_t due = picture.last_present_ms + picture.frame_ms;
    if (static_cast<int32_t>(due - now) > 0) SDL_Delay(WaitBeforeTick(due - now));
    const bool stalled = static_cast<int32_t>(now - due) > static_cast<int32_t>(picture.frame_ms);
    picture.last_present_ms = stalled ? SDL_GetTicks() : due;
}

void SurfaceRelease() {
    picture.drawn.clear();
    picture.shown.clear();
}

void DisplayRelease() {
    sdl_present::Stop();
    picture = Picture{};
    sdl::DestroyGameWindow();
    SDL_Quit();
    FinishScreenshots();
}

}  // namespace platform
