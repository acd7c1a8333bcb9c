// The game's whole view of the machine: one window with its procedure, a message
// source, a lockable 640 x 480 RGB565 display surface, a relative mouse, a periodic
// timer on its own thread, a message box and a millisecond clock. Two backends
// implement it: SDL2 for players, headless for tests and tools. The game code never
// sees anything else of the platform.
#pragma once

#include <cstdint>

namespace platform {

enum MessageKind : uint32_t {
    MsgNone = 0,
    MsgCreate,
    MsgDestroy,
    MsgPaint,
    MsgClose,
    MsgQuit,
    MsgKeyDown,      // wparam: virtual-key code
    MsgKeyUp,        // wparam: virtual-key code
    MsgMouseMove,    // lparam: x in the low 16 bits, y in the high 16 bits
    MsgLButtonDown,  // lparam as for MsgMouseMove
    MsgLButtonUp,
    MsgMouseWheel,   // wparam: wheel movement in the high 16 bits (signed), lparam: position
};

struct Message {
    uint32_t kind;
    uint32_t wparam;
    uint32_t lparam;
};

constexpr uint32_t PackPoint(int32_t x, int32_t y) {
    return (static_cast<uint32_t>(x) & 0xFFFFu) | (static_cast<uint32_t>(y) << 16);
}

// Virtual-key codes the game knows.
enum Key : uint32_t {
    KeyReturn = 13,
    KeyEscape = 27,
    KeySpace = 32,
    KeyPageUp = 33,
    KeyPageDown = 34,
    KeyEnd = 35,
    KeyHome = 36,
    KeyLeft = 37,
    KeyUp = 38,
    KeyRight = 39,
    KeyDown = 40,
    KeyA = 65,
    KeyD = 68,
    KeyS = 83,
    KeyW = 87,
    KeyF1 = 112,
    KeyF2 = 113,
    KeyF3 = 114,
    KeyF4 = 115,
    KeyF5 = 116,
    KeyF6 = 117,
    KeyF7 = 118,
    KeyF9 = 120,
    KeyF12 = 123,
};

// Relative mouse state read once per frame: movement since the previous read.
struct MouseState {
    int32_t lX;
    int32_t lY;
    int32_t lZ;
    uint8_t buttons[4];
};
static_assert(sizeof(MouseState) == 16);

using WindowProcedure = int32_t (*)(uint32_t kind, uint32_t wparam, uint32_t lparam);
using TimerCallback = void (*)();

// Window and messages.
bool RegisterWindowClass(const char* class_name, WindowProcedure procedure);
// Asks for a window instead of full screen; call before CreateGameWindow.
void StartInWindow();
// Creates the one game window; the procedure receives MsgCreate before this returns.
bool CreateGameWindow(const char* class_name, const char* title);
// Takes at most one pending message without waiting; false when there is none.
bool PeekMessage(Message* out);
// Hands a fetched message to the window procedure.
int32_t DispatchMessage(const Message& message);
// Queues MsgClose for the game window.
void PostCloseMessage();
// Queues MsgQuit carrying the exit code.
void PostQuitMessage(int32_t exit_code);
// The default handling: MsgClose destroys the window (the procedure gets MsgDestroy).
int32_t DefaultWindowProcedure(uint32_t kind, uint32_t wparam, uint32_t lparam);
void ShowMessageBox(const char* text, const char* caption);
uint32_t TickCount();

// Display surface.
bool DisplayCreate();
bool DisplaySetCooperativeLevel();
bool DisplaySetMode(int32_t width, int32_t height, int32_t bits_per_pixel);
bool SurfaceCreate();
bool SurfaceExists();
bool SurfaceIsLost();
void SurfaceRestore();
// Locks the whole surface for writing; gives its first pixel and its pitch in bytes.
bool SurfaceLock(uint8_t** pixels, int32_t* pitch);
void SurfaceUnlock(uint8_t* pixels);
void SurfaceRelease();
void DisplayRelease();

// Mouse.
void MouseCreate();
void MouseRead(MouseState* state);
void MouseRelease();

// A short pulse on the pad the player steers with, where the pad and the settings
// allow it: the game asks for it when the player is hurt.
void PadRumble();

// Periodic timer on its own thread; returns its identifier (0 on failure).
uint32_t TimerStart(uint32_t period_ms, uint32_t resolution_ms, TimerCallback callback);
void TimerKill(uint32_t id);

}  // namespace platform
