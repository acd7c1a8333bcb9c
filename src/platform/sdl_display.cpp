// The picture: the game draws each frame into memory laid out as the texture is; a
// frame that differs from the one on the screen, or any frame after the window's
// contents were lost, goes to an RGB565 streaming texture and is presented
// letterboxed, paced to the display's refresh.
#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/screenshot_writer.h"
#include "platform/sdl_backend.h"
#include "platform/settings.h"

namespace {

struct Picture {
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    uint32_t last_present_ms = 0;
    uint32_t frame_ms = 16;
    // The game draws into `drawn`; a frame equal to `shown`, the one on the screen, is
    // not presented again unless must_present says the screen no longer shows it.
    std::vector<uint8_t> drawn;
    std::vector<uint8_t> shown;
    int32_t texture_pitch = 0;
    bool must_present = true;
};

Picture picture;

SDL_Texture* MakeTexture() {
    return SDL_CreateTexture(picture.renderer, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING, 640, 480);
}

// Where the frame goes on the renderer's output, recomputed for every present so that
// it follows every change of the window.
SDL_Rect FrameTarget() {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(picture.renderer, &w, &h) != 0) SDL_GetWindowSize(sdl::GameWindow(), &w, &h);
    const FrameRect r = sdl::FrameOnOutput(w, h);
    return SDL_Rect{r.x, r.y, r.w, r.h};
}

bool WindowCanBeSeen() {
    const uint32_t flags = SDL_GetWindowFlags(sdl::GameWindow());
    return (flags & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) == 0;
}

uint32_t WaitBeforeTick(uint32_t wanted_ms) {
    const int64_t tick_in = sdl::MsUntilNextTick();
    return tick_in >= 0 && tick_in < wanted_ms ? static_cast<uint32_t>(tick_in) : wanted_ms;
}

void Present() {
    void* p = nullptr;
    int texture_pitch = 0;
    if (SDL_LockTexture(picture.texture, nullptr, &p, &texture_pitch) == 0) {
        for (int row = 0; row < 480; ++row) {
            std::memcpy(static_cast<uint8_t*>(p) + static_cast<std::ptrdiff_t>(row) * texture_pitch,
                        picture.drawn.data() + static_cast<std::ptrdiff_t>(row) * picture.texture_pitch, 1280);
        }
        SDL_UnlockTexture(picture.texture);
        picture.shown = picture.drawn;
        picture.must_present = false;
    }
    SDL_SetRenderDrawColor(picture.renderer, 0, 0, 0, 255);
    SDL_RenderClear(picture.renderer);
    const SDL_Rect target = FrameTarget();
    SDL_RenderCopy(picture.renderer, picture.texture, nullptr, &target);
    SDL_RenderPresent(picture.renderer);
}

}  // namespace

namespace sdl {

// Full screen may keep to whole multiples of the frame ([video] integer_scaling).
FrameRect FrameOnOutput(int32_t w, int32_t h) {
    return PlaceFrame(w, h, IsFullScreen() && CurrentSettings().integer_scaling);
}

void TakeScreenshot() {
    if (picture.shown.empty()) return;
    SaveScreenshot(picture.shown.data(), picture.texture_pitch, CurrentSettings().screenshot_folder);
}

void PresentNextFrame() { picture.must_present = true; }

void RenderDeviceLost() {
    // The device took its textures with it.
    if (picture.texture != nullptr) SDL_DestroyTexture(picture.texture);
    picture.texture = MakeTexture();
    picture.must_present = true;
}

}  // namespace sdl

namespace platform {

bool DisplayCreate() {
    picture.renderer =
        SDL_CreateRenderer(sdl::GameWindow(), -1, CurrentSettings().vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    if (picture.renderer == nullptr) picture.renderer = SDL_CreateRenderer(sdl::GameWindow(), -1, 0);
    if (picture.renderer == nullptr) {
        std::fprintf(stderr, "SDL_CreateRenderer: %s\n", SDL_GetError());
        return false;
    }
    return true;
}

bool DisplaySetCooperativeLevel() {
    // Nothing to set: every present places the frame on the window as it is then, with
    // its aspect kept (FrameTarget), so no scaling is left to SDL to keep up to date.
    return picture.renderer != nullptr;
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
    picture.texture = MakeTexture();
    if (picture.texture == nullptr) {
        std::fprintf(stderr, "SDL_CreateTexture: %s\n", SDL_GetError());
        return false;
    }
    return true;
}

bool SurfaceExists() { return picture.texture != nullptr; }
bool SurfaceIsLost() { return false; }
void SurfaceRestore() {}

bool SurfaceLock(uint8_t** pixels, int32_t* pitch) {
    if (picture.texture == nullptr) return false;
    if (picture.drawn.empty()) {
        // The frame is drawn off the texture in its layout, learnt from one lock.
        void* p = nullptr;
        int texture_pitch = 0;
        if (SDL_LockTexture(picture.texture, nullptr, &p, &texture_pitch) != 0) return false;
        SDL_UnlockTexture(picture.texture);
        picture.texture_pitch = texture_pitch;
        picture.drawn.assign(static_cast<std::size_t>(texture_pitch) * 480, 0);
        picture.shown.assign(picture.drawn.size(), 0);
        picture.must_present = true;
    }
    *pixels = picture.drawn.data();
    *pitch = picture.texture_pitch;
    return true;
}

void SurfaceUnlock(uint8_t*) {
    // A hidden or minimised window shows nothing, and a present there may block until
    // it is shown again: the ticks go on, the frame waits for the window.
    if (picture.texture != nullptr && (picture.must_present || picture.drawn != picture.shown)) {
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
    if (picture.texture != nullptr) SDL_DestroyTexture(picture.texture);
    picture.texture = nullptr;
    picture.drawn.clear();
    picture.shown.clear();
}

void DisplayRelease() {
    if (picture.renderer != nullptr) SDL_DestroyRenderer(picture.renderer);
    picture = Picture{};
    sdl::DestroyGameWindow();
    SDL_Quit();
    FinishScreenshots();
}

}  // namespace platform
