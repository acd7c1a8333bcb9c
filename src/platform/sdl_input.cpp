// Input: keys by their place on the keyboard, the mouse (its raw movement turns the
// player; its place on the frame hovers and clicks the menu) and the wheel by whole
// steps, as game messages; relative mouse mode while the game captures the pointer.
#include <SDL.h>

#include <algorithm>

#include "platform/key_bindings.h"
#include "platform/key_map.h"
#include "platform/mouse_turn.h"
#include "platform/sdl_backend.h"
#include "platform/sdl_gamepad.h"
#include "platform/settings.h"

// The key table counts keys by USB usage number, as SDL's scancodes do.
static_assert(SDL_SCANCODE_A == kScancodeA && SDL_SCANCODE_1 == kScancode1 && SDL_SCANCODE_0 == kScancode0 &&
              SDL_SCANCODE_RETURN == kScancodeReturn && SDL_SCANCODE_ESCAPE == kScancodeEscape &&
              SDL_SCANCODE_SPACE == kScancodeSpace && SDL_SCANCODE_F1 == kScancodeF1 &&
              SDL_SCANCODE_F12 == kScancodeF1 + 11 && SDL_SCANCODE_RIGHT == kScancodeRight &&
              SDL_SCANCODE_LEFT == kScancodeLeft && SDL_SCANCODE_DOWN == kScancodeDown &&
              SDL_SCANCODE_UP == kScancodeUp);
static_assert(SDL_SCANCODE_PRINTSCREEN == 70 && SDL_SCANCODE_LCTRL == 224 && SDL_SCANCODE_RGUI == 231);

namespace {

struct Pointer {
    int32_t dx = 0;  // raw movement since the last read
    int32_t dy = 0;
    int32_t x = 0;  // the frame pixel last under the pointer
    int32_t y = 0;
    bool relative_mode = false;
    MouseTurn turn;  // sensitivity and invert, fractions kept between reads
};

// The game is choosing a key to bind (platform::ReportKeyPlaces).
bool report_key_places = false;

Pointer pointer;

// One step of the wheel, as window systems count it.
constexpr int32_t kWheelStep = 120;
// More steps than this in one event are a runaway device, not a player.
constexpr int32_t kMostWheelStepsAtOnce = 16;

// Remembers the frame pixel under window point (x, y); false for a point in the black
// bars around the frame, which are not part of the game's screen.
bool RememberPosition(int32_t x, int32_t y) {
    int w = 0, h = 0;
    SDL_GetWindowSize(sdl::GameWindow(), &w, &h);
    return WindowPointToFrame(sdl::FrameOnOutput(w, h), x, y, &pointer.x, &pointer.y, sdl::FrameWidthNow());
}

uint32_t Position() { return platform::PackPoint(pointer.x, pointer.y); }

// A key by the player's bindings: the game's key, what the platform does itself
// (full screen, screenshot), or nothing.
bool KeyMessage(const SDL_KeyboardEvent& key, platform::Message* out) {
    const bool down = key.type == SDL_KEYDOWN;
    const bool alt = (key.keysym.mod & KMOD_ALT) != 0;
    if (report_key_places && down) {
        if (key.repeat) return false;
        const uint32_t game_key = VirtualKeyForScancode(key.keysym.scancode);
        *out = {platform::MsgKeyDown, game_key, platform::KeyPlace(key.keysym.scancode, alt)};
        return true;
    }
    const KeyMeaning meaning = MeaningOfKey(CurrentSettings().keys, key.keysym.scancode, alt, down,
                                            pointer.relative_mode);
    if (meaning.command == KeyAction::Fullscreen && !key.repeat) sdl::ToggleFullScreen();
    if (meaning.command == KeyAction::Screenshot && !key.repeat) sdl::TakeScreenshot();
    if (meaning.game_key == 0) return false;
    *out = {down ? platform::MsgKeyDown : platform::MsgKeyUp, meaning.game_key, 0};
    return true;
}

bool MotionMessage(const SDL_MouseMotionEvent& motion, platform::Message* out) {
    // Turning takes the raw movement, one unit a degree, wherever the pointer is.
    pointer.dx += motion.xrel;
    pointer.dy += motion.yrel;
    int32_t x = motion.x, y = motion.y;
    // Fold the motion events queued right behind this one into one message, as a
    // window system's queue does, so input never lags.
    SDL_Event next;
    while (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 &&
           next.type == SDL_MOUSEMOTION) {
        SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_MOUSEMOTION, SDL_MOUSEMOTION);
        pointer.dx += next.motion.xrel;
        pointer.dy += next.motion.yrel;
        x = next.motion.x;
        y = next.motion.y;
    }
    // Over the bars the pointer is off the game's screen: nothing is hovered anew.
    if (!RememberPosition(x, y)) return false;
    *out = {platform::MsgMouseMove, 0, Position()};
    return true;
}

bool ButtonMessage(const SDL_MouseButtonEvent& button, platform::Message* out) {
    if (button.button != SDL_BUTTON_LEFT) return false;
    const bool down = button.type == SDL_MOUSEBUTTONDOWN;
    const bool on_frame = RememberPosition(button.x, button.y);
    // A press over the bars does nothing, except in play, where the hidden pointer's
    // place does not matter and every press fires. A release always counts, so that
    // firing never sticks.
    if (down && !on_frame && !pointer.relative_mode) return false;
    *out = {down ? platform::MsgLButtonDown : platform::MsgLButtonUp, down ? 1u : 0u, Position()};
    return true;
}

bool WheelMessage(const SDL_MouseWheelEvent& wheel, platform::Message* out) {
    // Only whole vertical steps scroll: sideways movement, and the fractions of a step
    // that smooth wheels and touchpads send, arrive with y = 0.
    int32_t steps = wheel.y;
    if (wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
    if (steps == 0) return false;
    const int32_t delta = steps > 0 ? kWheelStep : -kWheelStep;
    const platform::Message step = {platform::MsgMouseWheel, static_cast<uint32_t>(delta) << 16, Position()};
    // Each step is a message of its own, as from a wheel turned step by step.
    const int32_t count = std::min(steps > 0 ? steps : -steps, kMostWheelStepsAtOnce);
    for (int32_t i = 1; i < count; ++i) sdl::PostMessage(step);
    *out = step;
    return true;
}

}  // namespace

namespace sdl {

bool FocusLossMessage(const SDL_Event& event, platform::Message* out) {
    // Losing the focus in play goes to the menu exactly as the menu key would
    // ([game] pause_on_focus_loss).
    if (event.type != SDL_WINDOWEVENT || event.window.event != SDL_WINDOWEVENT_FOCUS_LOST ||
        !pointer.relative_mode || !CurrentSettings().pause_on_focus_loss)
        return false;
    *out = {platform::MsgKeyDown, platform::KeyEscape, 0};
    return true;
}

bool InputMessage(const SDL_Event& event, platform::Message* out) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: return KeyMessage(event.key, out);
        case SDL_MOUSEMOTION: return MotionMessage(event.motion, out);
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: return ButtonMessage(event.button, out);
        case SDL_MOUSEWHEEL: return WheelMessage(event.wheel, out);
        default: return false;
    }
}

uint32_t PointerPosition() { return Position(); }

void ConfigureMouseTurn() { pointer.turn.Configure(CurrentSettings().mouse_sensitivity, CurrentSettings().mouse_invert); }

}  // namespace sdl

namespace platform {

void MouseCreate() { sdl::ConfigureMouseTurn(); }

void ReportKeyPlaces(bool on) { report_key_places = on; }

void MouseRead(MouseState* state) {
    *state = MouseState{};
    state->lX = pointer.turn.Degrees(pointer.dx) + sdl_pad::TakeTurn();  // the right stick turns as the mouse does
    state->lY = pointer.dy;
    pointer.dx = 0;
    pointer.dy = 0;
    const uint32_t buttons = SDL_GetMouseState(nullptr, nullptr);
    state->buttons[0] = (buttons & SDL_BUTTON_LMASK) ? 0x80 : 0;
    state->buttons[1] = (buttons & SDL_BUTTON_RMASK) ? 0x80 : 0;
    state->buttons[2] = (buttons & SDL_BUTTON_MMASK) ? 0x80 : 0;
}

void MouseRelease() { SDL_SetRelativeMouseMode(SDL_FALSE); }

void CapturePointer(bool captured) {
    if (captured == pointer.relative_mode) return;
    pointer.relative_mode = captured;
    SDL_SetRelativeMouseMode(captured ? SDL_TRUE : SDL_FALSE);
}

}  // namespace platform
