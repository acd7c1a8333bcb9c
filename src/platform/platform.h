// The game's whole view of the machine: one window with its procedure, a message
// source, a lockable 640 x 480 RGB565 display surface, a relative mouse, a periodic
// timer that the message source runs, a message box and a millisecond clock. Two
// backends implement it: SDL2 for players, headless for tests and tools. The game code
// never sees anything else of the platform, and the platform never reads the game:
// what it must know of the game's screens the game tells it here.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

// The frame the game draws and the display shows.
constexpr int32_t kFrameWidth = 640;
constexpr int32_t kFrameHeight = 480;
constexpr int32_t kFramePitch = kFrameWidth * 2;  // bytes a row: RGB565
constexpr std::size_t kFrameBytes = static_cast<std::size_t>(kFramePitch) * kFrameHeight;
// The play screen may be drawn wider, at the same 480 rows (SetFrameWidth).
constexpr int32_t kMaxFrameWidth = 854;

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

// A key's place in a MsgKeyDown's lparam while the game asks for it (ReportKeyPlaces):
// its scancode, with Alt held, and a mark that the place is there.
constexpr uint32_t kKeyPlaceGiven = 0x80000000u;
constexpr uint32_t kKeyPlaceAlt = 0x10000u;
constexpr uint32_t KeyPlace(int32_t scancode, bool alt) {
    return kKeyPlaceGiven | (static_cast<uint32_t>(scancode) & 0xFFFFu) | (alt ? kKeyPlaceAlt : 0u);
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
    KeyF10 = 121,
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

// Periodic timer; returns its identifier (0 on failure). The callback runs on the
// thread that fetches the messages, inside PeekMessage, before a message is handed
// out: never beside the window procedure or a frame.
uint32_t TimerStart(uint32_t period_ms, uint32_t resolution_ms, TimerCallback callback);
void TimerKill(uint32_t id);

// --- What the game tells the platform as its screens change.
// The pointer captured (hidden, unbounded, its raw motion turning the player) or free.
void CapturePointer(bool captured);
// How a pad's buttons act on the screen shown.
enum class PadLayout : uint32_t {
    Play,      // walk, turn, fire; pause is ESC
    Menu,      // confirm is ENTER
    Picture,   // confirm is SPACE
    GoesBack,  // a screen ESC leaves (help, loss, win, ...): confirm and back are ESC
    Other,
    List,      // a list to pick from: confirm is ENTER, back is ESC
};
// `screen` tells the game's screens apart: a press acts only on the screen where it began.
void ShowPadLayout(PadLayout layout, int32_t screen);
// The player was hit: a short rumble of the pad in use.
void Rumble();
// The frame's width from now on, 640 .. kMaxFrameWidth (others are brought into that
// range): the surface's rows hold that many pixels, shown with their aspect kept.
void SetFrameWidth(int32_t width);
// The width that fills the display the window is on at 480 rows, 640 .. kMaxFrameWidth
// (640 where it cannot be told).
int32_t FillingFrameWidth();
// Whose names the buttons of the pad in use have on their faces (Xbox's without a pad).
enum class PadFace : uint8_t { Xbox, PlayStation, Nintendo };
PadFace PadFaceInUse();
// The game is waiting for the key to bind: while on, each key's MsgKeyDown carries its
// place on the keyboard in lparam (KeyPlace) and no key acts for the platform itself
// (full screen, screenshot), so that any key can be chosen.
void ReportKeyPlaces(bool on);
// The settings in use changed while the game runs (UseSettings): the window (full
// screen, scale), the picture (vsync) and the mouse follow them now.
void FollowSettings();

}  // namespace platform
