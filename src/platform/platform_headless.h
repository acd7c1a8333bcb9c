// Controls of the headless backend, for tests and tools: a scripted message queue,
// scripted mouse reads, an in-memory surface whose pitch and lock failures can be
// set, a fixed tick count, failure injection for the set-up steps, and ticks run by
// the caller (or, on request, by a real timer that PeekMessage runs, as the SDL
// backend does).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace headless {

// Set-up steps whose failure a test can ask for.
enum class Step {
    RegisterClass,
    CreateWindow,
    DisplayCreate,
    CooperativeLevel,
    DisplayMode,
    SurfaceCreate,
};

// Back to a fresh machine: empty queue, no window, no surface, default settings.
void Reset();

// Script entries, consumed in order by PeekMessage. Besides messages a script can
// run timer ticks (the registered callback, on the calling thread) before the next
// message is delivered. When the script is exhausted the window manager closes the
// window once (MsgClose), so a run of the whole program always ends.
void PushMessage(uint32_t kind, uint32_t wparam = 0, uint32_t lparam = 0);
void PushKeyDown(uint32_t key);
void PushKeyUp(uint32_t key);
void PushKey(uint32_t key);  // down then up
void PushMouseMove(int32_t x, int32_t y);
void PushClick(int32_t x, int32_t y);  // move, button down, button up
void PushTicks(int32_t count);
// An empty pass of the main loop: no message, so the loop draws a frame.
void PushIdle(int32_t passes = 1);
// Called at a script position, between main-loop passes.
void PushAction(void (*action)(void*), void* context);
// When false, an exhausted script does not close the window (PeekMessage reports
// nothing); the caller then drives the loop itself.
void SetCloseWhenScriptEnds(bool close);
// Called whenever the script runs out, before the window is closed: it may push more
// entries and returns true, or returns false when it has nothing more to give. Lets a
// driver produce input step by step from what the game shows.
void SetScriptRefill(bool (*refill)(void*), void* context);

// Relative mouse movement handed out by the next MouseRead calls, one entry per read;
// after they run out reads give zero movement.
void QueueMouse(int32_t lx, int32_t ly = 0, int32_t lz = 0);

void SetPitch(int32_t pitch_bytes);  // default 1280; a wider frame gets its own width's rows
// The display's size for FillingFrameWidth (640 x 480 unless set).
void SetDisplaySize(int32_t w, int32_t h);
// The frame's width as the game last set it.
int32_t FrameWidth();
// Fills the whole surface memory (pitch * 480 bytes) with one byte value.
void FillSurface(uint8_t value);
void SetLockFails(bool fails);
void SetSurfaceLost(bool lost);  // reported lost until restored
void SetTickCount(uint32_t ms);
void FailStep(Step step);

// Runs the registered timer callback count times on the calling thread.
void RunTicks(int32_t count);
bool TimerRunning();

// Real-timer mode, for stress tests: from the next TimerStart on, the callback runs
// every period by the steady clock, as on the real machine, inside PeekMessage on the
// thread that calls it, until TimerKill or Reset. Off by default; Reset turns it off.
void SetRealTimer(bool real);
// How many times the real timer has run the callback since its TimerStart.
int32_t RealTicksRun();

// The surface as last unlocked (pitch * 480 bytes) and how many frames were presented.
const std::vector<uint8_t>& SurfaceBytes();
int32_t Pitch();
int32_t PresentedFrames();
// Pixel (x, y) of the surface, RGB565.
uint16_t SurfacePixel(int32_t x, int32_t y);

// What the game told the platform last: the pointer captured, the pad's layout and
// screen; and how many rumbles it asked for; whether it waits for a key's place, and
// how often it asked the display to follow the settings.
bool PointerCaptured();
platform::PadLayout PadLayoutShown();
int32_t PadScreenShown();
int32_t Rumbles();
bool KeyPlacesReported();
int32_t SettingsFollowed();
// The pad in use, as its buttons are named (Xbox's until set).
void SetPadFace(platform::PadFace face);

struct ShownMessageBox {
    std::string text;
    std::string caption;
};
const std::vector<ShownMessageBox>& MessageBoxes();

}  // namespace headless
