// Puts finished RGB565 frames on the game's window, letterboxed, by the way
// present_path.h chooses: SDL's accelerated renderer with an XRGB8888 streaming
// texture, or the window's own shared-memory surface, scaled into by the game. The
// display (sdl_display.cpp) and the present benchmark share it. SDL's types are only
// named here.
#pragma once

#include <cstdint>

#include "platform/present_path.h"

struct SDL_Window;

namespace sdl_present {

// Chooses the path for the window and makes what it needs; false when nothing can
// show a frame. vsync asks the renderer to wait for the display's refresh.
bool Start(SDL_Window* window, RendererSetting setting, bool vsync);
const PresentChoice& Choice();
// Shows the frame, width x 480 (pitch in bytes), scaled to the largest rectangle of its
// aspect (whole multiples only, if asked), black around it.
void Present(const uint8_t* rgb565, int32_t pitch, bool whole_multiples, int32_t width = 640);
// The window was uncovered, moved or resized: the next frame repaints all of it.
void RepaintAll();
// The renderer's device was reset: its texture is gone and is made again.
void DeviceLost();
// The renderer waits for the display's refresh, or not, from the next frame on (the
// window surface's path has nothing to wait for).
void SetVsync(bool vsync);
void Stop();

}  // namespace sdl_present
