// The SDL backend's parts and what they ask of each other: the message pump
// (platform_sdl.cpp), the window (sdl_window.cpp), the picture (sdl_display.cpp),
// input (sdl_input.cpp) and the timer (sdl_timer.cpp), which the pump runs. SDL's types are only named
// here, so that the backend's .cpp files alone include SDL.
#pragma once

#include <cstdint>

#include "platform/frame_placement.h"
#include "platform/platform.h"

struct SDL_Window;
union SDL_Event;

namespace sdl {

// --- The window.
SDL_Window* GameWindow();
// Made on the display the player's desktop is on, full screen or as a centred window.
bool MakeGameWindow(const char* title, bool full_screen);
void ToggleFullScreen();
bool IsFullScreen();
// The settings in use changed: full screen or a window as they say, and a window
// fitted again when its scale changed.
void FollowWindowSettings();
// A window or display event: a desktop change fits the window to it again; the
// player's own moves and resizes are kept.
void FollowWindowEvent(const SDL_Event& event);
void HideGameWindow();
void DestroyGameWindow();

// --- The picture.
// Where the frame lies on an output of this size; every part asks here, so that the
// picture and the mouse agree.
FrameRect FrameOnOutput(int32_t w, int32_t h);
// The frame's width now (the game's SetFrameWidth).
int32_t FrameWidthNow();
// The next frame is presented even when it equals the one on the screen: the
// window's contents were lost, or the window changed.
void PresentNextFrame();
// The renderer's device was reset: its textures are gone and are made again.
void RenderDeviceLost();
// The frame on the screen now, to a PNG written by the screenshot writer's thread.
void TakeScreenshot();

// --- Input.
// The game message one input event makes; false when it makes none. Extra messages
// (wheel steps) go behind it with PostMessage.
bool InputMessage(const SDL_Event& event, platform::Message* out);
// Losing the window's focus in play: the menu key's press, as the settings ask.
bool FocusLossMessage(const SDL_Event& event, platform::Message* out);
// The frame pixel last under the pointer, packed as messages carry it.
uint32_t PointerPosition();
// The mouse's turn as the settings in use say.
void ConfigureMouseTurn();

// --- The message pump.
void PostMessage(const platform::Message& message);

// --- The timer.
// How many ticks the timer has started (a count that wraps).
uint32_t TicksStarted();
// --- The timer (sdl_timer.cpp).
// Runs every tick that is due, on the calling thread: the pump, before each message.
void RunDueTicks();
// Milliseconds until the next tick is due (-1 with no timer): the most a wait may last.
int64_t MsUntilNextTick();

}  // namespace sdl
