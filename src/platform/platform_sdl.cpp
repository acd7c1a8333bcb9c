// The SDL2 backend, for players: a full-screen desktop window (Alt+Enter: a window)
// showing the 640 x 480 frame scaled with its aspect kept, an RGB565 streaming texture
// as the surface, relative mouse mode while playing, keys by their place on the
// keyboard, and a std::thread for the 50 ms timer.
#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/frame_placement.h"
#include "platform/key_bindings.h"
#include "platform/key_map.h"
#include "platform/mouse_turn.h"
#include "platform/platform.h"
#include "platform/screenshot_writer.h"
#include "platform/settings.h"
#include "platform/system_clock.h"
#include "world/game_state.h"
#include "world/world_lock.h"

// The key table counts keys by USB usage number, as SDL's scancodes do.
static_assert(SDL_SCANCODE_A == kScancodeA && SDL_SCANCODE_1 == kScancode1 && SDL_SCANCODE_0 == kScancode0 &&
              SDL_SCANCODE_RETURN == kScancodeReturn && SDL_SCANCODE_ESCAPE == kScancodeEscape &&
              SDL_SCANCODE_SPACE == kScancodeSpace && SDL_SCANCODE_F1 == kScancodeF1 &&
              SDL_SCANCODE_F12 == kScancodeF1 + 11 && SDL_SCANCODE_RIGHT == kScancodeRight &&
              SDL_SCANCODE_LEFT == kScancodeLeft && SDL_SCANCODE_DOWN == kScancodeDown &&
              SDL_SCANCODE_UP == kScancodeUp);
static_assert(SDL_SCANCODE_PRINTSCREEN == 70 && SDL_SCANCODE_LCTRL == 224 && SDL_SCANCODE_RGUI == 231);

namespace {

struct SdlMachine {
    platform::WindowProcedure procedure = nullptr;
    SDL_Window* window = nullptr;
    bool window_alive = false;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    std::deque<platform::Message> posted;
    int32_t mouse_dx = 0;
    MouseTurn turn;
    int32_t mouse_dy = 0;
    int32_t mouse_x = 0;
    int32_t mouse_y = 0;
    bool relative_mode = false;
    bool fullscreen = true;
    uint32_t last_present_ms = 0;
    uint32_t frame_ms = 16;

    // The game draws into `drawn`; a frame equal to `shown`, the one on the screen, is
    // not presented again unless the window system asked for the window's contents.
    std::vector<uint8_t> drawn;
    std::vector<uint8_t> shown;
    int32_t texture_pitch = 0;
    bool must_present = true;

    std::thread timer_thread;
    std::atomic<bool> timer_running{false};
};

SdlMachine machine;

// One step of the wheel, as window systems count it.
constexpr int32_t kWheelStep = 120;
// More steps than this in one event are a runaway device, not a player.
constexpr int32_t kMostWheelStepsAtOnce = 16;

// Where the frame goes on an output of that size: full screen may keep to whole
// multiples ([video] integer_scaling).
FrameRect PlaceFrameOn(int32_t w, int32_t h) {
    return machine.fullscreen && CurrentSettings().integer_scaling ? PlaceFrameWhole(w, h) : PlaceFrame(w, h);
}

// Remembers the frame pixel under window point (x, y); false for a point in the black
// bars around the frame, which are not part of the game's screen.
bool RememberPosition(int32_t x, int32_t y) {
    int w = 0, h = 0;
    SDL_GetWindowSize(machine.window, &w, &h);
    return WindowPointToFrame(PlaceFrameOn(w, h), x, y, &machine.mouse_x, &machine.mouse_y);
}

uint32_t Position() { return platform::PackPoint(machine.mouse_x, machine.mouse_y); }

// Where the frame goes on the renderer's output, recomputed for every present so that
// it follows every change of the window.
SDL_Rect FrameTarget() {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(machine.renderer, &w, &h) != 0) SDL_GetWindowSize(machine.window, &w, &h);
    const FrameRect r = PlaceFrameOn(w, h);
    return SDL_Rect{r.x, r.y, r.w, r.h};
}

// The cursor is hidden and unbounded only while a level is being played.
void FollowGameState() {
    bool playing;
    {
        std::lock_guard<std::mutex> lock(WorldMutex());
        playing = GameState == Play;
    }
    if (playing != machine.relative_mode) {
        machine.relative_mode = playing;
        SDL_SetRelativeMouseMode(playing ? SDL_TRUE : SDL_FALSE);
    }
}

// The window's place when it is not full screen: the largest whole multiple of the
// frame that fits the desktop's usable area (without panels) with the window manager's
// borders, centred in that area.
SDL_Rect WindowedBounds(SDL_Window* window) {
    const int display = std::max(SDL_GetWindowDisplayIndex(window), 0);
    SDL_Rect usable{0, 0, 640, 480};
    if (SDL_GetDisplayUsableBounds(display, &usable) != 0) SDL_GetDisplayBounds(display, &usable);
    // Unknown borders (none yet, or no window manager) count as none.
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0) top = left = bottom = right = 0;
    const WindowSize size = FitWindow(usable.w, usable.h, left + right, top + bottom, CurrentSettings().scale);
    const int x = usable.x + std::max(0, (usable.w - size.w - left - right) / 2) + left;
    const int y = usable.y + std::max(0, (usable.h - size.h - top - bottom) / 2) + top;
    return SDL_Rect{x, y, size.w, size.h};
}

// Full screen: the whole display, the frame letterboxed on it.
void EnterFullScreen(SDL_Window* window) {
    // Cover the display first: without a window manager nobody else resizes the
    // window, while SDL would take it for display-sized and draw for that size.
    SDL_Rect display;
    if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(window), 0), &display) == 0) {
        SDL_SetWindowPosition(window, display.x, display.y);
        SDL_SetWindowSize(window, display.w, display.h);
    }
    SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
}

// Gives the window its fitting size, centred, unless it has it already.
void FitWindowToDesktop(SDL_Window* window) {
    const SDL_Rect bounds = WindowedBounds(window);
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    if (w == bounds.w && h == bounds.h) return;
    SDL_SetWindowSize(window, bounds.w, bounds.h);
    SDL_SetWindowPosition(window, bounds.x, bounds.y);
}

void EnterWindow(SDL_Window* window) {
    SDL_SetWindowFullscreen(window, 0);
    FitWindowToDesktop(window);
}

void ToggleFullscreen() {
    if (machine.window == nullptr) return;
    machine.fullscreen = !machine.fullscreen;
    if (machine.fullscreen)
        EnterFullScreen(machine.window);
    else
        EnterWindow(machine.window);
    RememberFullscreen(machine.fullscreen);
}

// The frame on the screen now, written by a worker thread of the screenshot writer.
void TakeScreenshot() {
    if (machine.shown.empty()) return;
    SaveScreenshot(machine.shown.data(), machine.texture_pitch, CurrentSettings().screenshot_folder);
}

// A key by the player's bindings: the game's key, what the platform does itself
// (full screen, screenshot), or nothing.
bool TranslateKey(const SDL_KeyboardEvent& key, platform::Message* out) {
    const bool down = key.type == SDL_KEYDOWN;
    const KeyMeaning meaning = MeaningOfKey(CurrentSettings().keys, key.keysym.scancode,
                                            (key.keysym.mod & KMOD_ALT) != 0, down, machine.relative_mode);
    if (meaning.command == KeyAction::Fullscreen && !key.repeat) ToggleFullscreen();
    if (meaning.command == KeyAction::Screenshot && !key.repeat) TakeScreenshot();
    if (meaning.game_key == 0) return false;
    *out = {down ? platform::MsgKeyDown : platform::MsgKeyUp, meaning.game_key, 0};
    return true;
}

// Losing the focus in play goes to the menu exactly as the menu key would
// ([game] pause_on_focus_loss).
bool PauseOnFocusLoss(const SDL_WindowEvent& window, platform::Message* out) {
    if (window.event != SDL_WINDOWEVENT_FOCUS_LOST || !machine.relative_mode ||
        !CurrentSettings().pause_on_focus_loss)
        return false;
    *out = {platform::MsgKeyDown, platform::KeyEscape, 0};
    return true;
}

// The display the game opens on ([video] display), the first when there is no such one.
int ChosenDisplay() {
    const int wanted = CurrentSettings().display;
    return wanted < SDL_GetNumVideoDisplays() ? wanted : 0;
}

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

// Translates one SDL event; false when it carries nothing for the game.
bool Translate(const SDL_Event& event, platform::Message* out) {
    switch (event.type) {
        case SDL_QUIT:
            *out = {platform::MsgClose, 0, 0};
            return true;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            return TranslateKey(event.key, out);
        case SDL_MOUSEMOTION: {
            // Turning takes the raw movement, one unit a degree, wherever the pointer is.
            machine.mouse_dx += event.motion.xrel;
            machine.mouse_dy += event.motion.yrel;
            int32_t x = event.motion.x, y = event.motion.y;
            // Fold the motion events queued right behind this one into one message,
            // as a window system's queue does, so input never lags.
            SDL_Event next;
            while (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 &&
                   next.type == SDL_MOUSEMOTION) {
                SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_MOUSEMOTION, SDL_MOUSEMOTION);
                machine.mouse_dx += next.motion.xrel;
                machine.mouse_dy += next.motion.yrel;
                x = next.motion.x;
                y = next.motion.y;
            }
            // Over the bars the pointer is off the game's screen: nothing is hovered anew.
            if (!RememberPosition(x, y)) return false;
            *out = {platform::MsgMouseMove, 0, Position()};
            return true;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.button != SDL_BUTTON_LEFT) return false;
            const bool down = event.type == SDL_MOUSEBUTTONDOWN;
            const bool on_frame = RememberPosition(event.button.x, event.button.y);
            // A press over the bars does nothing, except in play, where the hidden
            // pointer's place does not matter and every press fires. A release always
            // counts, so that firing never sticks.
            if (down && !on_frame && !machine.relative_mode) return false;
            *out = {down ? platform::MsgLButtonDown : platform::MsgLButtonUp, down ? 1u : 0u, Position()};
            return true;
        }
        case SDL_MOUSEWHEEL: {
            // Only whole vertical steps scroll: sideways movement, and the fractions of a
            // step that smooth wheels and touchpads send, arrive with y = 0.
            int32_t steps = event.wheel.y;
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
            if (steps == 0) return false;
            const int32_t delta = steps > 0 ? kWheelStep : -kWheelStep;
            const platform::Message step = {platform::MsgMouseWheel, static_cast<uint32_t>(delta) << 16, Position()};
            // Each step is a message of its own, as from a wheel turned step by step.
            const int32_t count = std::min(steps > 0 ? steps : -steps, kMostWheelStepsAtOnce);
            for (int32_t i = 1; i < count; ++i) machine.posted.push_back(step);
            *out = step;
            return true;
        }
        case SDL_WINDOWEVENT:
            // Shown, uncovered or resized: the window's contents must be drawn anew.
            machine.must_present = true;
            // The window manager's borders become known only once it has framed the
            // window; the size is fitted again with them.
            if (!machine.fullscreen && event.window.event != SDL_WINDOWEVENT_CLOSE)
                FitWindowToDesktop(machine.window);
            return PauseOnFocusLoss(event.window, out);
        default:
            return false;
    }
}

}  // namespace

namespace platform {

bool RegisterWindowClass(const char*, WindowProcedure procedure) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        ReportNoDisplay(SDL_GetError());
        return false;
    }
    machine.procedure = procedure;
    return true;
}

void StartInWindow() { machine.fullscreen = false; }

bool CreateGameWindow(const char*, const char* title) {
    if (DriverShowsNothing(SDL_GetCurrentVideoDriver())) {
        ReportNoDisplay("SDL found only a video driver that shows nothing");
        return false;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    // One unit of mouse movement stays one degree of turning at any window size.
    SDL_SetHint(SDL_HINT_MOUSE_RELATIVE_SCALING, "0");
    // Made as a plain window over the whole display, then put into its mode the way
    // Alt+Enter does, which works with and without a window manager.
    SDL_Rect start{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 480};
    SDL_GetDisplayBounds(ChosenDisplay(), &start);
    machine.window = SDL_CreateWindow(title, start.x, start.y, start.w, start.h, 0);
    if (machine.window == nullptr) {
        std::fprintf(stderr, "SDL_CreateWindow: %s\n", SDL_GetError());
        return false;
    }
    if (machine.fullscreen)
        EnterFullScreen(machine.window);
    else
        EnterWindow(machine.window);
    machine.window_alive = true;
    machine.procedure(MsgCreate, 0, 0);
    return true;
}

bool PeekMessage(Message* out) {
    FollowGameState();
    if (!machine.posted.empty()) {
        *out = machine.posted.front();
        machine.posted.pop_front();
        return true;
    }
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (Translate(event, out)) return true;
    }
    return false;
}

int32_t DispatchMessage(const Message& message) {
    return machine.procedure != nullptr ? machine.procedure(message.kind, message.wparam, message.lparam) : 0;
}

void PostCloseMessage() { machine.posted.push_back({MsgClose, 0, 0}); }

void PostQuitMessage(int32_t exit_code) {
    machine.posted.push_back({MsgQuit, static_cast<uint32_t>(exit_code), 0});
}

int32_t DefaultWindowProcedure(uint32_t kind, uint32_t, uint32_t) {
    // The window disappears now; its SDL objects go with the display at shutdown.
    if (kind == MsgClose && machine.window_alive) {
        machine.window_alive = false;
        if (machine.window != nullptr) SDL_HideWindow(machine.window);
        if (machine.procedure != nullptr) machine.procedure(MsgDestroy, 0, 0);
    }
    return 0;
}

void ShowMessageBox(const char* text, const char* caption) {
    std::fprintf(stderr, "%s: %s\n", caption, text);
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption, text, nullptr);
}

uint32_t TickCount() { return MillisecondsSinceSystemStart(); }

bool DisplayCreate() {
    machine.renderer =
        SDL_CreateRenderer(machine.window, -1, CurrentSettings().vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    if (machine.renderer == nullptr) machine.renderer = SDL_CreateRenderer(machine.window, -1, 0);
    if (machine.renderer == nullptr) {
        std::fprintf(stderr, "SDL_CreateRenderer: %s\n", SDL_GetError());
        return false;
    }
    return true;
}

bool DisplaySetCooperativeLevel() {
    // Nothing to set: every present places the frame on the window as it is then, with
    // its aspect kept (FrameTarget), so no scaling is left to SDL to keep up to date.
    return machine.renderer != nullptr;
}

bool DisplaySetMode(int32_t width, int32_t height, int32_t bits_per_pixel) {
    if (width != 640 || height != 480 || bits_per_pixel != 16) return false;
    SDL_DisplayMode mode;
    const int index = SDL_GetWindowDisplayIndex(machine.window);
    if (index >= 0 && SDL_GetCurrentDisplayMode(index, &mode) == 0 && mode.refresh_rate > 0) {
        machine.frame_ms = static_cast<uint32_t>(1000 / mode.refresh_rate);
    }
    return true;
}

bool SurfaceCreate() {
    machine.texture =
        SDL_CreateTexture(machine.renderer, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING, 640, 480);
    if (machine.texture == nullptr) {
        std::fprintf(stderr, "SDL_CreateTexture: %s\n", SDL_GetError());
        return false;
    }
    return true;
}

bool SurfaceExists() { return machine.texture != nullptr; }
bool SurfaceIsLost() { return false; }
void SurfaceRestore() {}

bool SurfaceLock(uint8_t** pixels, int32_t* pitch) {
    if (machine.texture == nullptr) return false;
    if (machine.drawn.empty()) {
        // The frame is drawn off the texture in its layout, learnt from one lock.
        void* p = nullptr;
        int texture_pitch = 0;
        if (SDL_LockTexture(machine.texture, nullptr, &p, &texture_pitch) != 0) return false;
        SDL_UnlockTexture(machine.texture);
        machine.texture_pitch = texture_pitch;
        machine.drawn.assign(static_cast<std::size_t>(texture_pitch) * 480, 0);
        machine.shown.assign(machine.drawn.size(), 0);
        machine.must_present = true;
    }
    *pixels = machine.drawn.data();
    *pitch = machine.texture_pitch;
    return true;
}

void SurfaceUnlock(uint8_t*) {
    if (machine.must_present || machine.drawn != machine.shown) {
        void* p = nullptr;
        int texture_pitch = 0;
        if (SDL_LockTexture(machine.texture, nullptr, &p, &texture_pitch) == 0) {
            for (int row = 0; row < 480; ++row) {
                std::memcpy(static_cast<uint8_t*>(p) + static_cast<std::ptrdiff_t>(row) * texture_pitch,
                            machine.drawn.data() + static_cast<std::ptrdiff_t>(row) * machine.texture_pitch, 1280);
            }
            SDL_UnlockTexture(machine.texture);
            machine.shown = machine.drawn;
            machine.must_present = false;
        }
        SDL_SetRenderDrawColor(machine.renderer, 0, 0, 0, 255);
        SDL_RenderClear(machine.renderer);
        const SDL_Rect target = FrameTarget();
        SDL_RenderCopy(machine.renderer, machine.texture, nullptr, &target);
        SDL_RenderPresent(machine.renderer);
    }
    // Where the driver does not wait for the refresh, or nothing was presented, wait
    // here: the loop never needs more frames than the display shows.
    const uint32_t now = SDL_GetTicks();
    const uint32_t spent = now - machine.last_present_ms;
    if (spent < machine.frame_ms) SDL_Delay(machine.frame_ms - spent);
    machine.last_present_ms = SDL_GetTicks();
}

void SurfaceRelease() {
    if (machine.texture != nullptr) SDL_DestroyTexture(machine.texture);
    machine.texture = nullptr;
    machine.drawn.clear();
    machine.shown.clear();
}

void DisplayRelease() {
    if (machine.renderer != nullptr) SDL_DestroyRenderer(machine.renderer);
    machine.renderer = nullptr;
    if (machine.window != nullptr) SDL_DestroyWindow(machine.window);
    machine.window = nullptr;
    SDL_Quit();
    FinishScreenshots();
}

void MouseCreate() { machine.turn.Configure(CurrentSettings().mouse_sensitivity, CurrentSettings().mouse_invert); }

void MouseRead(MouseState* state) {
    *state = MouseState{};
    state->lX = machine.turn.Degrees(machine.mouse_dx);
    state->lY = machine.mouse_dy;
    machine.mouse_dx = 0;
    machine.mouse_dy = 0;
    const uint32_t buttons = SDL_GetMouseState(nullptr, nullptr);
    state->buttons[0] = (buttons & SDL_BUTTON_LMASK) ? 0x80 : 0;
    state->buttons[1] = (buttons & SDL_BUTTON_RMASK) ? 0x80 : 0;
    state->buttons[2] = (buttons & SDL_BUTTON_MMASK) ? 0x80 : 0;
}

void MouseRelease() { SDL_SetRelativeMouseMode(SDL_FALSE); }

uint32_t TimerStart(uint32_t period_ms, uint32_t, TimerCallback callback) {
    if (machine.timer_running.exchange(true)) return 0;
    machine.timer_thread = std::thread([period_ms, callback] {
        using clock = std::chrono::steady_clock;
        const auto period = std::chrono::milliseconds(period_ms);
        auto next = clock::now() + period;
        while (machine.timer_running.load()) {
            std::this_thread::sleep_until(next);
            if (!machine.timer_running.load()) break;
            callback();
            next += period;
            // After a long stall, keep the period instead of catching up in a burst.
            if (clock::now() > next + period * 4) next = clock::now() + period;
        }
    });
    return 1;
}

void TimerKill(uint32_t) {
    machine.timer_running.store(false);
    if (machine.timer_thread.joinable()) machine.timer_thread.join();
}

}  // namespace platform
