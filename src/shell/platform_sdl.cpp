// The SDL2 backend, for players: a full-screen desktop window showing the 640 x 480
// frame scaled with its aspect kept, an RGB565 streaming texture as the surface,
// relative mouse mode while playing, and a std::thread for the 50 ms timer.
#include <SDL.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <deque>
#include <mutex>
#include <thread>

#include "shell/platform.h"
#include "world/game_state.h"
#include "world/world_lock.h"

namespace {

// Everything the backend keeps between calls. Only timer_running is atomic; the other fields have
// no lock, so they belong to the thread that pumps messages and draws, and a timer callback must
// not reach them.
struct SdlMachine {
    platform::WindowProcedure procedure = nullptr;
    SDL_Window* window = nullptr;
    // Cleared by the first close, while the window pointer stays valid until DisplayRelease.
    bool window_alive = false;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    // Messages the program sends itself; PeekMessage hands these out before it looks at SDL's
    // queue.
    std::deque<platform::Message> posted;
    // Motion summed since the last MouseRead, which takes it and sets it back to zero.
    int32_t mouse_dx = 0;
    int32_t mouse_dy = 0;
    int32_t mouse_x = 0;
    int32_t mouse_y = 0;
    bool relative_mode = false;
    bool fullscreen = true;
    uint32_t last_present_ms = 0;
    // Shortest time between two presents, in milliseconds; 16 stays in force when the desktop does
    // not report its refresh rate.
    uint32_t frame_ms = 16;

    std::thread timer_thread;
    std::atomic<bool> timer_running{false};
};

SdlMachine machine;

// Turns an SDL key into the virtual-key code the window procedure expects, or 0 for a key the game
// does not know. SDL names letters by their lower-case characters, so SDLK_c gives 'A' + 2 = 67;
// SDLK_F5 gives 112 + 4 = 116.
uint32_t VirtualKey(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<uint32_t>('A' + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) return static_cast<uint32_t>('0' + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12) return 112u + static_cast<uint32_t>(key - SDLK_F1);
    switch (key) {
        case SDLK_ESCAPE: return 27;
        case SDLK_SPACE: return 32;
        case SDLK_RETURN: return 13;
        case SDLK_LEFT: return 37;
        case SDLK_UP: return 38;
        case SDLK_RIGHT: return 39;
        case SDLK_DOWN: return 40;
        default: return 0;
    }
}

int32_t ClampTo(int32_t v, int32_t low, int32_t high) { return v < low ? low : (v > high ? high : v); }

// Keeps the position inside the 640 x 480 frame, since the pointer can also stand over the bars
// beside the picture: x = 700 is kept as 639, x = -20 as 0.
void RememberPosition(int32_t x, int32_t y) {
    machine.mouse_x = ClampTo(x, 0, 639);
    machine.mouse_y = ClampTo(y, 0, 479);
}

uint32_t Position() { return platform::PackPoint(machine.mouse_x, machine.mouse_y); }

// The cursor is hidden and unbounded only while a level is being played.
void FollowGameState() {
    bool playing;
    {
        // GameState is copied under the world lock and the lock is released before SDL is called,
        // so a slow mouse mode switch holds up no one waiting for the world.
        std::lock_guard<std::mutex> lock(WorldMutex());
        playing = GameState == Play;
    }
    // PeekMessage comes through here on each call, so SDL is asked only when the mode really
    // changes.
    if (playing != machine.relative_mode) {
        machine.relative_mode = playing;
        SDL_SetRelativeMouseMode(playing ? SDL_TRUE : SDL_FALSE);
    }
}

void ToggleFullscreen() {
    if (machine.window == nullptr) return;
    machine.fullscreen = !machine.fullscreen;
    if (machine.fullscreen) {
        SDL_SetWindowFullscreen(machine.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
        SDL_SetWindowFullscreen(machine.window, 0);
        // Twice the frame in both directions, so the window has the frame's own proportions and
        // needs no bars.
        SDL_SetWindowSize(machine.window, 1280, 960);
        SDL_SetWindowPosition(machine.window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
}

// Translates one SDL event; false when it carries nothing for the game.
bool Translate(const SDL_Event& event, platform::Message* out) {
    switch (event.type) {
        // Closing is only requested here; the window procedure decides what follows, and
        // DefaultWindowProcedure does the actual hiding.
        case SDL_QUIT:
            *out = {platform::MsgClose, 0, 0};
            return true;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool down = event.type == SDL_KEYDOWN;
            // Alt+Return belongs to the backend and never reaches the game as a Return press.
            // Repeats are swallowed too, otherwise holding the keys would flip the window back and
            // forth.
            if (down && event.key.keysym.sym == SDLK_RETURN && (event.key.keysym.mod & KMOD_ALT)) {
                if (!event.key.repeat) ToggleFullscreen();
                return false;
            }
            const uint32_t vk = VirtualKey(event.key.keysym.sym);
            if (vk == 0) return false;
            *out = {down ? platform::MsgKeyDown : platform::MsgKeyUp, vk, 0};
            return true;
        }
        case SDL_MOUSEMOTION: {
            // The relative motion is added up for MouseRead while the message carries only the
            // position, so folding several events into one message loses no movement.
            machine.mouse_dx += event.motion.xrel;
            machine.mouse_dy += event.motion.yrel;
            RememberPosition(event.motion.x, event.motion.y);
            // Fold the motion events queued right behind this one into one message,
            // as a window system's queue does, so input never lags.
            SDL_Event next;
            // The peek covers all event types on purpose: it must see what is really next. Looking
            // for motion alone would reach past a click, and the click would then be reported with
            // a later position. SDL_PeepEvents does not gather new input, so the loop ends with
            // what is already queued.
            while (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 &&
                   next.type == SDL_MOUSEMOTION) {
                // Removes the event just peeked at: it is at the front, so it is also the first
                // motion event in the queue.
                SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_MOUSEMOTION, SDL_MOUSEMOTION);
                machine.mouse_dx += next.motion.xrel;
                machine.mouse_dy += next.motion.yrel;
                RememberPosition(next.motion.x, next.motion.y);
            }
            *out = {platform::MsgMouseMove, 0, Position()};
            return true;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Only the left button makes messages; the state of all three is read through
            // MouseRead.
            if (event.button.button != SDL_BUTTON_LEFT) return false;
            RememberPosition(event.button.x, event.button.y);
            *out = {event.type == SDL_MOUSEBUTTONDOWN ? platform::MsgLButtonDown : platform::MsgLButtonUp,
                    event.type == SDL_MOUSEBUTTONDOWN ? 1u : 0u, Position()};
            return true;
        case SDL_MOUSEWHEEL: {
            int32_t notches = event.wheel.y;
            // A flipped wheel reports the opposite sign, so it is turned back to keep one meaning
            // for a positive notch.
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
            const int32_t delta = notches * 120;  // one notch, as window systems count it
            *out = {platform::MsgMouseWheel, static_cast<uint32_t>(delta) << 16, Position()};
            return true;
        }
        default:
            return false;
    }
}

}  // namespace

namespace platform {

// Starts SDL's video and stores the procedure. It must succeed before CreateGameWindow, which
// calls the procedure without testing it for null.
bool RegisterWindowClass(const char*, WindowProcedure procedure) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
        return false;
    }
    machine.procedure = procedure;
    return true;
}

bool CreateGameWindow(const char*, const char* title) {
    // SDL reads this hint when a texture is created, so it has to be set before SurfaceCreate; it
    // keeps enlarged pixels sharp instead of blending them.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    machine.window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 480,
                                      SDL_WINDOW_FULLSCREEN_DESKTOP);
    if (machine.window == nullptr) {
        std::fprintf(stderr, "SDL_CreateWindow: %s\n", SDL_GetError());
        return false;
    }
    machine.window_alive = true;
    // The procedure gets MsgCreate directly, before this function returns, so whatever it sets up
    // is ready for the first PeekMessage. The window pointer is already stored by then.
    machine.procedure(MsgCreate, 0, 0);
    return true;
}

// Gives out one message, or false when nothing is waiting. It also keeps the mouse mode in step
// with GameState, so the loop has to go on calling it even when no input is expected.
bool PeekMessage(Message* out) {
    FollowGameState();
    if (!machine.posted.empty()) {
        *out = machine.posted.front();
        machine.posted.pop_front();
        return true;
    }
    SDL_Event event;
    // Events that mean nothing to the game are dropped here, so false means the queue is empty and
    // not merely that one event was ignored.
    while (SDL_PollEvent(&event)) {
        if (Translate(event, out)) return true;
    }
    return false;
}

int32_t DispatchMessage(const Message& message) {
    return machine.procedure != nullptr ? machine.procedure(message.kind, message.wparam, message.lparam) : 0;
}

void PostCloseMessage() { machine.posted.push_back({MsgClose, 0, 0}); }

// The exit code travels in wparam as unsigned: -1 becomes 0xFFFFFFFF and converts back to -1.
void PostQuitMessage(int32_t exit_code) {
    machine.posted.push_back({MsgQuit, static_cast<uint32_t>(exit_code), 0});
}

int32_t DefaultWindowProcedure(uint32_t kind, uint32_t, uint32_t) {
    // The window disappears now; its SDL objects go with the display at shutdown.
    if (kind == MsgClose && machine.window_alive) {
        // Cleared before MsgDestroy is sent, so a second close, even one made while the procedure
        // handles MsgDestroy, does not destroy the window twice.
        machine.window_alive = false;
        if (machine.window != nullptr) SDL_HideWindow(machine.window);
        if (machine.procedure != nullptr) machine.procedure(MsgDestroy, 0, 0);
    }
    return 0;
}

void ShowMessageBox(const char* text, const char* caption) {
    // The text goes to stderr first, so it is still readable where no message box can be shown.
    std::fprintf(stderr, "%s: %s\n", caption, text);
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption, text, nullptr);
}

uint32_t TickCount() { return SDL_GetTicks(); }

bool DisplayCreate() {
    machine.renderer = SDL_CreateRenderer(machine.window, -1, SDL_RENDERER_PRESENTVSYNC);
    // A driver may refuse a renderer that waits for the refresh; the second try takes any
    // renderer, and SurfaceUnlock then does the pacing.
    if (machine.renderer == nullptr) machine.renderer = SDL_CreateRenderer(machine.window, -1, 0);
    if (machine.renderer == nullptr) {
        std::fprintf(stderr, "SDL_CreateRenderer: %s\n", SDL_GetError());
        return false;
    }
    return true;
}

bool DisplaySetCooperativeLevel() {
    // The frame keeps its aspect on any desktop: letterboxed, whole pixels not required.
    return SDL_RenderSetLogicalSize(machine.renderer, 640, 480) == 0;
}

// Accepts just the one mode the game draws in and leaves the desktop's mode alone, as the renderer
// does the scaling. What it takes from the desktop is the refresh rate: 60 Hz gives 1000 / 60 = 16
// ms, 144 Hz gives 6.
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

// Each successful lock must be paired with SurfaceUnlock. SDL does not promise that the memory
// still holds the last frame, so the caller has to draw every pixel. The pitch is in bytes and may
// be more than 640 * 2.
bool SurfaceLock(uint8_t** pixels, int32_t* pitch) {
    if (machine.texture == nullptr) return false;
    void* p = nullptr;
    int texture_pitch = 0;
    if (SDL_LockTexture(machine.texture, nullptr, &p, &texture_pitch) != 0) return false;
    *pixels = static_cast<uint8_t*>(p);
    *pitch = texture_pitch;
    return true;
}

void SurfaceUnlock(uint8_t*) {
    SDL_UnlockTexture(machine.texture);
    SDL_SetRenderDrawColor(machine.renderer, 0, 0, 0, 255);
    // The whole target is cleared to black before the copy, as the bars around the frame are not
    // covered by the texture.
    SDL_RenderClear(machine.renderer);
    SDL_RenderCopy(machine.renderer, machine.texture, nullptr, nullptr);
    SDL_RenderPresent(machine.renderer);
    // Where the driver does not wait for the refresh, wait here: the loop never
    // needs more frames than the display shows.
    const uint32_t now = SDL_GetTicks();
    // Unsigned subtraction stays right when the tick count wraps. With frame_ms at 16, a frame
    // presented 5 ms after the last one waits 11 more; one that took 20 ms does not wait.
    const uint32_t spent = now - machine.last_present_ms;
    if (spent < machine.frame_ms) SDL_Delay(machine.frame_ms - spent);
    machine.last_present_ms = SDL_GetTicks();
}

// Comes before DisplayRelease: destroying a renderer also frees its textures, and the pointer kept
// here would then be stale.
void SurfaceRelease() {
    if (machine.texture != nullptr) SDL_DestroyTexture(machine.texture);
    machine.texture = nullptr;
}

// Released in the reverse order of creation, with SDL_Quit last. The null tests let it run after a
// start that failed halfway.
void DisplayRelease() {
    if (machine.renderer != nullptr) SDL_DestroyRenderer(machine.renderer);
    machine.renderer = nullptr;
    if (machine.window != nullptr) SDL_DestroyWindow(machine.window);
    machine.window = nullptr;
    SDL_Quit();
}

void MouseCreate() {}

// Reports the movement since the previous call and clears it, so two readers would each get only
// part. The buttons are their state at this moment, with 0x80 for pressed; index 1 is the right
// button and 2 the middle one.
void MouseRead(MouseState* state) {
    *state = MouseState{};
    state->lX = machine.mouse_dx;
    state->lY = machine.mouse_dy;
    machine.mouse_dx = 0;
    machine.mouse_dy = 0;
    const uint32_t buttons = SDL_GetMouseState(nullptr, nullptr);
    state->buttons[0] = (buttons & SDL_BUTTON_LMASK) ? 0x80 : 0;
    state->buttons[1] = (buttons & SDL_BUTTON_RMASK) ? 0x80 : 0;
    state->buttons[2] = (buttons & SDL_BUTTON_MMASK) ? 0x80 : 0;
}

void MouseRelease() { SDL_SetRelativeMouseMode(SDL_FALSE); }

// Runs the callback on its own thread, so it must lock what it shares with the rest of the
// program. Returns 0 when a timer is already running, otherwise 1.
uint32_t TimerStart(uint32_t period_ms, uint32_t, TimerCallback callback) {
    // Testing and setting in one step lets only one start through; assigning over a std::thread
    // that is still joinable would end the program.
    if (machine.timer_running.exchange(true)) return 0;
    machine.timer_thread = std::thread([period_ms, callback] {
        using clock = std::chrono::steady_clock;
        const auto period = std::chrono::milliseconds(period_ms);
        auto next = clock::now() + period;
        while (machine.timer_running.load()) {
            // Sleeping until a fixed moment keeps the rate steady: with a 50 ms period, a callback
            // that takes 12 ms is followed by a sleep of about 38.
            std::this_thread::sleep_until(next);
            // TimerKill may have come during the sleep; this second test keeps the callback from
            // running once more.
            if (!machine.timer_running.load()) break;
            callback();
            next += period;
            // After a long stall, keep the period instead of catching up in a burst.
            if (clock::now() > next + period * 4) next = clock::now() + period;
        }
    });
    return 1;
}

// Waits for the thread, up to the rest of a period plus a callback in progress, and after that no
// callback runs. The caller must not hold a lock the callback takes, nor be the callback itself,
// or the join cannot finish.
void TimerKill(uint32_t) {
    machine.timer_running.store(false);
    if (machine.timer_thread.joinable()) machine.timer_thread.join();
}

}  // namespace platform
